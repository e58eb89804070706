#include "viewer/ui/start_warmup.h"

#include <QDBusConnection>
#include <QThreadPool>

#include <cstddef>
#include <future>
#include <utility>

#if ORVEX_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace orvex::viewer {

namespace {

#if ORVEX_HAVE_FONTCONFIG
// The generic family the toolkit adds, weakly, to a missing family's pattern.
const char* GenericFamily(QFont::StyleHint hint) {
  switch (hint) {
    case QFont::SansSerif:
      return "sans-serif";
    case QFont::Serif:
      return "serif";
    case QFont::TypeWriter:
    case QFont::Monospace:
      return "monospace";
    case QFont::Cursive:
      return "cursive";
    case QFont::Fantasy:
      return "fantasy";
    default:
      return nullptr;
  }
}

// The faces of a family, with their format and foundry; upright and of normal weight
// only when asked. Null when the configuration fails.
FcFontSet* ListFaces(const QString& family, bool regular) {
  const QByteArray name = family.toUtf8();
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
  if (regular) {
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
  }
  FcObjectSet* properties = FcObjectSetBuild(FC_FAMILY, FC_FONTFORMAT, FC_FOUNDRY, nullptr);
  FcFontSet* faces = FcFontList(nullptr, pattern, properties);
  FcObjectSetDestroy(properties);
  FcPatternDestroy(pattern);
  return faces;
}

QByteArray Property(const FcPattern* face, const char* property) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(face, property, 0, &value) != FcResultMatch) return {};
  return QByteArray(reinterpret_cast<const char*>(value));
}

bool HasFamily(const QString& family) {
  FcFontSet* faces = ListFaces(family, false);
  const bool has = faces != nullptr && faces->nfont > 0;
  if (faces != nullptr) FcFontSetDestroy(faces);
  return has;
}

// The family the configuration matches for a missing one, asked for as the toolkit asks:
// the family, upright, with the class's generic family added weakly.
QString MatchedFamily(const TFontRequest& request) {
  const QByteArray family = request.Family.toUtf8();
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  if (const char* generic = GenericFamily(request.Hint)) {
    FcValue value;
    value.type = FcTypeString;
    value.u.s = reinterpret_cast<const FcChar8*>(generic);
    FcPatternAddWeak(pattern, FC_FAMILY, value, FcTrue);
  }
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return {};
  const QString matched = QString::fromUtf8(Property(match, FC_FAMILY));
  FcPatternDestroy(match);
  return matched;
}

// The family named with the foundry of an outline face of it where its regular face comes
// in Type 1 too; else the family as it is.
QString OutlineFace(const QString& family) {
  FcFontSet* faces = ListFaces(family, true);
  if (faces == nullptr) return family;
  bool type1 = false;
  QByteArray outlineFoundry;
  for (int i = 0; i < faces->nfont; ++i) {
    const QByteArray format = Property(faces->fonts[i], FC_FONTFORMAT);
    if (format == "Type 1") {
      type1 = true;
    } else if ((format == "TrueType" || format == "CFF") && outlineFoundry.isEmpty()) {
      outlineFoundry = Property(faces->fonts[i], FC_FOUNDRY);
    }
  }
  FcFontSetDestroy(faces);
  if (!type1 || outlineFoundry.isEmpty()) return family;
  return QStringLiteral("%1 [%2]").arg(family, QString::fromUtf8(outlineFoundry));
}

QString Resolve(const TFontRequest& request) {
  QString family;
  if (HasFamily(request.Family)) {
    family = request.Family;
  } else {
    for (const QString& substitute : request.Substitutes) {
      if (HasFamily(substitute)) {
        family = substitute;
        break;
      }
    }
    if (family.isEmpty()) family = MatchedFamily(request);
  }
  return family.isEmpty() ? request.Family : OutlineFace(family);
}
#else
QString Resolve(const TFontRequest& request) {
  return request.Family;
}
#endif

struct TFontsAhead {
  std::vector<TFontRequest> Requests;
  std::shared_future<std::vector<QString>> Families;
};

TFontsAhead& FontsAhead() {
  static TFontsAhead ahead;
  return ahead;
}

}  // namespace

void WarmFontsUp(const std::vector<TFontRequest>& requests) {
  TFontsAhead& ahead = FontsAhead();
  ahead.Requests = requests;
  // Loading the configuration and the font caches is most of the font database's first
  // use; FcInit may run on any thread, and a second caller takes the loaded result.
  ahead.Families = std::async(std::launch::async, [requests] {
                     std::vector<QString> families;
#if ORVEX_HAVE_FONTCONFIG
                     FcInit();
#endif
                     for (const TFontRequest& request : requests)
                       families.push_back(Resolve(request));
                     return families;
                   }).share();
}

QString FamilyFor(const TFontRequest& request) {
  const TFontsAhead& ahead = FontsAhead();
  for (std::size_t i = 0; i < ahead.Requests.size(); ++i) {
    const TFontRequest& warmed = ahead.Requests[i];
    if (warmed.Family == request.Family && warmed.Hint == request.Hint &&
        warmed.Substitutes == request.Substitutes)
      return ahead.Families.get()[i];
  }
  return Resolve(request);
}

void WarmSessionBusUp() {
  // The first caller of sessionBus() connects while later ones wait for that connection.
  QThreadPool::globalInstance()->start([] { static_cast<void>(QDBusConnection::sessionBus()); });
}

}  // namespace orvex::viewer
