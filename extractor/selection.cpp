#include "extractor/selection.h"

#include "common/cp866.h"
#include "common/text.h"

namespace orvex {

TSubjectKey CutSubject(const std::string& subject) {
  TSubjectKey result;
  if (subject.empty() || subject[0] != '[') {
    result.Key = subject;
    return result;
  }
  if (!StrToInt(ExtractWord(1, subject, "/[]"), result.Section)) result.Section = 0;
  if (!StrToInt(ExtractWord(2, subject, "/[]"), result.Count)) result.Count = 0;
  const auto space = subject.find(' ');
  result.Key = space == std::string::npos ? std::string() : subject.substr(space + 1);
  return result;
}

namespace {

constexpr char kCyrillicEs = '\x91';  // С, code page 866

// The lines that are dropped whatever the state: kludges, echomail control lines,
// signatures, service lines. Each line's first byte picks the one or two prefixes that can
// match it; which of these tests comes first does not matter, as all of them only drop.
bool IsServiceLine(std::string_view line) {
  static const std::string kService = Cp866("Служба");
  if (line[0] == kContactMailboxPrefix[0] && line.starts_with(kContactMailboxPrefix)) return true;
  switch (line[0]) {
    case '\x01':  // a kludge
    case '[':
      return true;
    case 'S':
      return line.starts_with("SEEN-BY");
    case kCyrillicEs:
      return line.starts_with(kService);
    case '-':
      return line.starts_with("-*-") || line.starts_with("--- ");
    case '*':
      return line.starts_with("* Origin");
    case 'h':
      return line.starts_with("http://");
    case 'R':
      return line.starts_with("Reply-To:");
    default:
      return false;
  }
}

}  // namespace

// The first bytes that a dropped line or an advert's edge can start with.
constinit const std::array<bool, 256> TLineFilter::kFirstBytesToTest = [] {
  std::array<bool, 256> table{};
  for (const char c : {kContactMailboxPrefix[0], '\x01', '[', 'S', kCyrillicEs, '-', '*', 'h', 'R'})
    table[static_cast<unsigned char>(c)] = true;
  return table;
}();

bool TLineFilter::KeepTested(std::string_view line) {
  static const std::string kAdvert = Cp866("-- Реклама");
  if (IsServiceLine(line)) return false;
  if (line[0] == '-') {
    if (InAdvert_ && line.starts_with("----------")) {
      InAdvert_ = false;
      return false;
    }
    if (line.starts_with(kAdvert)) {
      InAdvert_ = true;
      return false;
    }
  }
  return !InAdvert_;
}

}  // namespace orvex
