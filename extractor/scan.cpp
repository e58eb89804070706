#include "scan.h"

#include <vector>

#include "console.h"
#include "message_base.h"
#include "posting.h"
#include "posting_parser.h"
#include "selection.h"
#include "status_text.h"
#include "text.h"
#include "topic_store.h"

namespace orvex {

namespace {

bool AnyMaskMatches(const std::vector<std::string>& masks, const std::string& key) {
  for (const auto& mask : masks) {
    if (MatchMask(key, mask)) return true;
  }
  return false;
}

TPosting* FindPosting(std::vector<TPosting>& postings, const std::string& key,
                      const TDateTime& written, bool byDate) {
  for (auto& posting : postings) {
    if (posting.Subject == key && (!byDate || CompareDateTime(posting.Written, written) == 0)) {
      return &posting;
    }
  }
  return nullptr;
}

void ReadSection(TMessageBase& base, TSection& section) {
  base.SetTextPos(0);
  TLineFilter filter;
  std::string line;  // one buffer for every line; only a kept line is copied
  while (!base.EndOfMessage()) {
    line = base.GetString();
    Trim(line);
    if (filter.Keep(line)) section.Lines.push_back(line);
  }
  section.Lines.ShrinkToFit();
}

// Steps for the message at the position; the message is open from here to its end.
void HandleOpenMessage(TMessageBase& base, const TConfig& config, std::vector<TPosting>& postings) {
  if (base.GetFrom() != kRobotName) return;
  const TSubjectKey subject = CutSubject(base.GetSubject());
  const TDateTime written = base.GetWrittenDateTime();
  if (!AnyMaskMatches(config.ValidMasks, subject.Key)) return;

  const bool byDate = AnyMaskMatches(config.MultipleMasks, subject.Key);
  TPosting* posting = FindPosting(postings, subject.Key, written, byDate);
  if (!posting) {
    TPosting created;
    created.Subject = subject.Key;
    created.SectionCount = subject.Count;
    created.FirstMessage = base.Current();
    created.Written = written;
    postings.push_back(std::move(created));
    posting = &postings.back();
  }
  if (subject.Count > posting->SectionCount || subject.Section > posting->SectionCount) {
    WriteOut("fault #1\r\n");
    return;
  }
  if (posting->FindSection(subject.Section)) {
    WriteOut("duplicate section " + IntToStr(subject.Section) + "\r\n");
    return;
  }
  posting->Sections.push_back({subject.Section, {}});
  ReadSection(base, posting->Sections.back());
}

}  // namespace

void ScanBase(const TConfig& config) {
  auto base = OpenBase(config.BaseId);
  if (!base) {
    WriteOut("unable to open " + config.BaseId + ": " + StatusText(LastOpenStatus()) + "\r\n");
    return;
  }
  std::vector<TPosting> postings;
  for (base->Seek(1); base->SeekFound(); base->SeekNext()) {
    WriteProgress(base->Current());
    if (!base->OpenMessage()) {
      WriteOut("unable to open - " + StatusText(base->GetStatus()) + "\r\n");
      continue;
    }
    HandleOpenMessage(*base, config, postings);
    base->CloseMessage();
  }
  WriteOut("\rscanned\r\n");

  TTopicStore store(config.TargetDir);
  for (const auto& posting : postings) {
    WriteOut("\r" + IntToStr(posting.FirstMessage) + ": ");
    ProcessPosting(posting, config, store);
  }
  WriteOut("\r" + IntToStr(store.TopicCount()) + " topic(s) produced\r\n");
  postings.clear();
  CloseBase(base);
}

}  // namespace orvex
