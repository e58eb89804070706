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

bool TLineFilter::Keep(const std::string& line) {
  static const std::string kService = Cp866("Служба");
  static const std::string kAdvert = Cp866("-- Реклама");
  if (line.empty()) return false;
  if (line[0] == '\x01' || line[0] == '[') return false;
  for (const char* prefix : {"SEEN-BY", "-*-", "--- ", "* Origin", "http://"}) {
    if (StartsWith(line, prefix)) return false;
  }
  if (StartsWith(line, kService)) return false;
  if (StartsWith(line, kContactMailboxPrefix) || StartsWith(line, "Reply-To:")) return false;
  if (InAdvert_ && StartsWith(line, "----------")) {
    InAdvert_ = false;
    return false;
  }
  if (StartsWith(line, kAdvert)) {
    InAdvert_ = true;
    return false;
  }
  return !InAdvert_;
}

}  // namespace orvex
