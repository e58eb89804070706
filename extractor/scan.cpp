#include "extractor/scan.h"

#include <vector>

#include "common/text.h"
#include "extractor/console.h"
#include "extractor/message_base.h"
#include "extractor/posting.h"
#include "extractor/posting_parser.h"
#include "extractor/selection.h"
#include "extractor/status_text.h"
#include "extractor/topic_store.h"

namespace orvex {

namespace {

bool AnyMaskMatches(const std::vector<std::string>& masks, const std::string& key) {
  for (const auto& mask : masks) {
    if (MatchMask(key, mask)) return true;
  }
  return false;
}

// The kept lines of the open message's text, cut from one view of the library's copy;
// only the kept ones are copied, once, into `kept`, which every message reuses. False when
// the text could not be read whole (cut from the area while it is open), the status then
// telling why.
bool ReadSection(TMessageBase& base, TLines& kept) {
  base.SetTextPos(0);
  TLineFilter filter;
  kept.clear();
  for (TTextLines lines(base.GetTextView()); !lines.AtEnd();) {
    std::string_view line = lines.Next();
    // Most lines have no space at either end to trim.
    if (!line.empty() && (line.front() == ' ' || line.back() == ' ')) line = TrimView(line);
    if (filter.Keep(line)) kept.push_back(line);
  }
  return base.GetStatus() == KELBO_OK;
}

void ReportUnopened(TMessageBase& base) {
  WriteOut("unable to open - " + StatusText(base.GetStatus()) + "\r\n");
}

// Steps for the message at the position; the message is open from here to its end.
void HandleOpenMessage(TMessageBase& base, const TConfig& config, TPostings& postings,
                       TLines& kept) {
  if (!base.FromIs(kRobotName)) return;
  const TSubjectKey subject = CutSubject(base.GetSubject());
  const TDateTime written = base.GetWrittenDateTime();
  if (!AnyMaskMatches(config.ValidMasks, subject.Key)) return;

  const bool byDate = AnyMaskMatches(config.MultipleMasks, subject.Key);
  std::size_t index = postings.Find(subject.Key, written, byDate);
  if (index == TPostings::npos) {
    TPosting created;
    created.Subject = subject.Key;
    created.SectionCount = subject.Count;
    created.FirstMessage = base.Current();
    created.Written = written;
    index = postings.Add(std::move(created));
  }
  const TPosting& posting = postings[index];
  if (subject.Count > posting.SectionCount || subject.Section > posting.SectionCount) {
    WriteOut("fault #1\r\n");
    return;
  }
  if (postings.HasSection(index, subject.Section)) {
    WriteOut("duplicate section " + IntToStr(subject.Section) + "\r\n");
    return;
  }
  // A text that cannot be read is damage like a header that cannot: the message's line,
  // and its section stays absent.
  if (!ReadSection(base, kept)) {
    ReportUnopened(base);
    return;
  }
  TSection* section = postings.AddSection(index, subject.Section);
  section->Lines = kept;
  section->Message = base.Current();
}

// The sections' lines as the walk read them, from their messages again. A message gone or
// damaged since leaves its section without lines: its blocks are then not found again.
void ReadAgain(TMessageBase& base, TPosting& posting) {
  TLines kept;
  for (auto& section : posting.Sections) {
    base.Seek(section.Message);
    if (!base.SeekFound() || base.Current() != section.Message) continue;
    if (base.OpenMessage()) {
      if (ReadSection(base, kept)) section.Lines = kept;
      base.CloseMessage();
    }
  }
}

}  // namespace

ScanResult ScanBase(const TConfig& config, std::int64_t storeWaitMilliseconds) {
  auto base = OpenBase(config.BaseId);
  if (!base) {
    WriteOut("unable to open " + ConsoleName(config.BaseId) + ": " + StatusText(LastOpenStatus()) +
             "\r\n");
    return ScanResult::Done;
  }
  TPostings postings;
  TLines kept;
  for (base->Seek(1); base->SeekFound(); base->SeekNext()) {
    WriteProgress(base->Current());
    if (!base->OpenMessage()) {
      ReportUnopened(*base);
      continue;
    }
    HandleOpenMessage(*base, config, postings, kept);
    base->CloseMessage();
  }
  WriteNotice("\rscanned\r\n");

  TTopicStore store(config.TargetDir);
  switch (store.Open(storeWaitMilliseconds)) {
    case TTopicStore::OpenResult::Ready:
      break;
    case TTopicStore::OpenResult::Busy:
      WriteOut("store busy: \"" + ConsoleName(store.LockPath()) + "\"\r\n");
      CloseBase(base);
      return ScanResult::NoStore;
    case TTopicStore::OpenResult::Failed:
      WriteOut("unable to create \"" + ConsoleName(store.LockPath()) + "\"\r\n");
      CloseBase(base);
      return ScanResult::NoStore;
  }
  const TChannelFinder channels(config.Channels);
  ProcessPostings(postings.List(), channels, store,
                  [&](TPosting& posting) { ReadAgain(*base, posting); });
  WriteOut("\r" + IntToStr(store.TopicCount()) + " topic(s) produced\r\n");
  postings = {};
  CloseBase(base);
  return ScanResult::Done;
}

}  // namespace orvex
