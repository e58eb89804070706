/*
 * Turns the day-window options into dates and runs the XMLTV export and the title search over
 * them. Both commands get their dates from Range, counted from the today that the caller passes
 * in, so --now governs them as it does the clock. Text is appended to TOutput and not printed
 * here, apart from a document that goes to its own file. Search compares in code page 1251 and
 * converts a field to UTF-8 only when its line is written.
 */
#include "viewer/cli/guide_commands.h"

#include "common/text.h"
#include "viewer/cli/output_file.h"
#include "viewer/core/codepage.h"
#include "viewer/core/search.h"
#include "viewer/core/xmltv.h"

namespace orvex::viewer::cli {

namespace {

using namespace core;

bool ParseNumber(const std::string& text, bool negativeAllowed, int low, int high, int& number) {
  std::size_t at = negativeAllowed && !text.empty() && text[0] == '-' ? 1 : 0;
  // Three digits at most keep value below 1000, so the sum cannot overflow. "007" passes as 7,
  // while "" and a lone "-" stop here, which also makes text[0] below valid.
  if (at == text.size() || text.size() - at > 3) return false;
  int value = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return false;
    value = value * 10 + (text[at] - '0');
  }
  if (text[0] == '-') value = -value;
  if (value < low || value > high) return false;
  // Written only on success: a refused text leaves the caller's default in place.
  number = value;
  return true;
}

std::string Field(const std::string& text) {
  return Cp1251ToUtf8(OneLine(text));
}

std::string DateText(const TDate& date) {
  return IntToStr(date.Year) + "-" + LeadingZero(date.Month) + "-" + LeadingZero(date.Day);
}

}  // namespace

bool ParseDays(const std::string& text, int& days) {
  return ParseNumber(text, false, 1, kMaxDays, days);
}

bool ParseOffset(const std::string& text, int& offset) {
  return ParseNumber(text, true, -kMaxDays, kMaxDays, offset);
}

TDateRange Range(const TDate& today, const TGuideOptions& options) {
  return TDateRange{AddDays(today, options.Offset), options.Days};
}

int WriteDocument(const std::string& document, const TGuideOptions& options, TOutput& output) {
  if (!options.Output) {
    output.Out += document;
    return kExitOk;
  }
  if (auto error = WriteOutputFile(*options.Output, document)) {
    output.Err += "orvexq: " + *error + "\n";
    return kExitUsage;
  }
  return kExitOk;
}

std::string GeneratorName(const std::string& program) {
  return program + "/" ORVEX_VERSION;
}

int XmltvCommand(const TStore& store, const std::vector<const TChannel*>& channels,
                 const TDate& today, const TGuideOptions& options, TOutput& output) {
  return WriteDocument(
      XmltvDocument(store, channels, Range(today, options), GeneratorName("orvexq")), options,
      output);
}

int SearchCommand(const TStore& store, const std::vector<const TChannel*>& channels,
                  const TDate& today, const TGuideOptions& options, const std::string& text,
                  TOutput& output) {
  const std::string wanted = Utf8ToCp1251(text);
  // A letter that 1251 lacks is in no title of the store.
  if (Cp1251ToUtf8(wanted) != text) return kExitNoMatch;
  const std::vector<TFoundProgram> found =
      SearchTitles(store, channels, Range(today, options), wanted);
  for (const TFoundProgram& f : found) {
    // The minute of the day: 1265 gives 1265 / 60 = 21 and 1265 % 60 = 5, written "21:05".
    const std::int32_t minute = f.Programme.Minute;
    output.Out += DateText(f.Programme.Date) + "\t" + LeadingZero(minute / 60) + ":" +
                  LeadingZero(minute % 60) + "\t" + Field(f.Channel->Title) + "\t" +
                  Field(f.Programme.Title) + "\n";
  }
  return found.empty() ? kExitNoMatch : kExitOk;
}

}  // namespace orvex::viewer::cli
