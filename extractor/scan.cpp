#include "extractor/scan.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <thread>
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
// only the kept ones are copied, once, into `kept`, its room made for the whole text at
// once (a reader's texts are let go by other threads: it allocates once a text). False when
// the text could not be read whole (cut from the area while it is open), the status then
// telling why.
bool ReadSection(TMessageBase& base, TLines& kept) {
  base.SetTextPos(0);
  TLineFilter filter;
  kept.clear();
  const std::string_view text = base.GetTextView();
  kept.reserve_for_text(text.size());
  for (TTextLines lines(text); !lines.AtEnd();) {
    std::string_view line = lines.Next();
    // Most lines have no space at either end to trim.
    if (!line.empty() && (line.front() == ' ' || line.back() == ' ')) line = TrimView(line);
    if (filter.Keep(line)) kept.push_back(line);
  }
  return base.GetStatus() == KELBO_OK;
}

// What the decisions need of one message of the walk, read on any thread.
struct TVisit {
  enum class TKind : std::uint8_t {
    Unopened,    // the header could not be read: Status tells why
    Other,       // not one of the robot's postings
    Section,     // the robot's, its subject valid: in Robot
    Unreadable,  // the same, but its text could not be read whole: Status tells why
    TurnedAway,  // the same, its text not read: the postings already turn it away
  };
  std::int32_t Number = 0;
  TKind Kind = TKind::Other;
  std::int32_t Status = KELBO_OK;
  std::size_t Robot = 0;  // index into the chunk's Robots
};

struct TRobotMessage {
  TSubjectKey Subject;
  TDateTime Written{};
  bool ByDate = false;  // its posting is told apart by its written date too
  TLines Lines;
  std::uint32_t LinesHash = 0;  // made on the reader's thread
};

// The messages of consecutive numbers, in the order of the walk. The last chunk is empty
// and says so: no message is left.
struct TChunk {
  std::vector<TVisit> Visits;
  std::vector<TRobotMessage> Robots;
  bool Last = false;
};

// What the decisions so far say of a section to come, for the readers: most of the
// robot's messages in a long area are sections met before or beyond their posting's
// count, and their texts need no reading. The decisions only ever grow, so a section
// turned away here is turned away when its turn comes, whatever comes between. The
// deciding thread's additions are published a chunk at a time: readers ask for every
// robot's message, and a lock taken as often by both sides kept them waiting on it.
class TKnownSections {
 public:
  bool TurnsAway(const TSubjectKey& subject, const TDateTime& written, bool byDate) const {
    const std::shared_lock<std::shared_mutex> hold(Lock_);
    const std::size_t index = Postings_.Find(subject.Key, written, byDate);
    if (index == TPostings::npos) return false;
    const std::int32_t count = Postings_.List()[index].SectionCount;
    return subject.Count > count || subject.Section > count ||
           Postings_.HasSection(index, subject.Section);
  }
  // As the deciding thread adds them to its postings, in the same order; seen by the
  // readers once published.
  void Add(const TPosting& posting) {
    TAdded& added = Pending_.emplace_back();
    added.NewPosting = true;
    TPosting& known = added.Posting;
    known.Subject = posting.Subject;
    known.SectionCount = posting.SectionCount;
    known.Written = posting.Written;
  }
  void AddSection(std::size_t posting, std::int32_t number) {
    Pending_.push_back({{}, false, posting, number});
  }
  void Publish() {
    if (Pending_.empty()) return;
    {
      const std::unique_lock<std::shared_mutex> hold(Lock_);
      for (auto& added : Pending_) {
        if (added.NewPosting) {
          Postings_.Add(std::move(added.Posting));
        } else {
          Postings_.AddSection(added.Index, added.Section);
        }
      }
    }
    Pending_.clear();
  }

 private:
  struct TAdded {
    TPosting Posting;  // a posting added,
    bool NewPosting = false;
    std::size_t Index = 0;  // else a section of the posting of this index
    std::int32_t Section = 0;
  };
  mutable std::shared_mutex Lock_;
  TPostings Postings_;  // without lines
  std::vector<TAdded> Pending_;
};

// The open message's text into the robot's message, or why it cannot be read.
void ReadText(TMessageBase& base, TVisit& visit, TRobotMessage& robot) {
  if (!ReadSection(base, robot.Lines)) {
    visit.Kind = TVisit::TKind::Unreadable;
    visit.Status = base.GetStatus();
  } else {
    robot.LinesHash = robot.Lines.Hash();
  }
}

// The texts announced while a chunk's headers were read, read after them: a cold area then
// has them fetched from the disk together, meanwhile, instead of one after another as the
// walk meets them.
void ReadAnnounced(TMessageBase& base, TChunk& chunk, const std::vector<std::size_t>& announced) {
  for (const std::size_t at : announced) {
    TVisit& visit = chunk.Visits[at];
    base.Seek(visit.Number);
    if (!base.SeekFound() || base.Current() != visit.Number) {
      visit.Kind = TVisit::TKind::Unreadable;  // gone meanwhile
      visit.Status = KELBO_MSG_NOT_FOUND;
    } else if (!base.OpenMessage()) {
      visit.Kind = TVisit::TKind::Unreadable;
      visit.Status = base.GetStatus();
    } else {
      ReadText(base, visit, chunk.Robots[visit.Robot]);
      base.CloseMessage();
    }
  }
}

// Reads the messages from the handle's position up to (not including) number `end`.
void ReadChunk(TMessageBase& base, const TConfig& config, const TKnownSections& known,
               std::int64_t end, TChunk& chunk) {
  if (base.SeekFound()) chunk.Visits.reserve(static_cast<std::size_t>(end - base.Current()));
  const bool announces = base.FetchesAnnouncedTexts();
  std::vector<std::size_t> announced;  // visits whose texts are read after the chunk's headers
  for (; base.SeekFound() && base.Current() < end; base.SeekNext()) {
    TVisit& visit = chunk.Visits.emplace_back();
    visit.Number = base.Current();
    if (!base.OpenMessage()) {
      visit.Kind = TVisit::TKind::Unopened;
      visit.Status = base.GetStatus();
      continue;
    }
    if (base.FromIs(kRobotName)) {
      TSubjectKey subject = CutSubject(base.GetSubject());
      const TDateTime written = base.GetWrittenDateTime();
      if (AnyMaskMatches(config.ValidMasks, subject.Key)) {
        visit.Robot = chunk.Robots.size();
        TRobotMessage& robot = chunk.Robots.emplace_back();
        robot.Subject = std::move(subject);
        robot.Written = written;
        robot.ByDate = AnyMaskMatches(config.MultipleMasks, robot.Subject.Key);
        visit.Kind = TVisit::TKind::Section;
        if (known.TurnsAway(robot.Subject, written, robot.ByDate)) {
          visit.Kind = TVisit::TKind::TurnedAway;
        } else if (announces) {
          base.WillReadText();
          announced.push_back(chunk.Visits.size() - 1);
        } else {
          ReadText(base, visit, robot);
        }
      }
    }
    base.CloseMessage();
  }
  ReadAnnounced(base, chunk, announced);
}

void ReportUnopened(std::int32_t status) {
  WriteOut("unable to open - " + StatusText(status) + "\r\n");
}

// The decisions for a robot's message, in the order of the walk. `base` is free to read
// with.
void TakeSection(TMessageBase& base, TPostings& postings, TKnownSections& known,
                 TPostingCutter& cutter, const TVisit& visit, TRobotMessage& robot) {
  const std::int32_t number = visit.Number;
  const TSubjectKey& subject = robot.Subject;
  std::size_t index = postings.Find(subject.Key, robot.Written, robot.ByDate);
  if (index == TPostings::npos) {
    TPosting created;
    created.Subject = subject.Key;
    created.SectionCount = subject.Count;
    created.FirstMessage = number;
    created.Written = robot.Written;
    index = postings.Add(std::move(created));
    known.Add(postings[index]);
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
  std::int32_t status = visit.Status;
  if (visit.Kind == TVisit::TKind::TurnedAway) {
    // Not reached while the decisions only grow; should they ever shrink, the text is
    // read here as the walk on one thread would read it.
    base.Seek(number);
    if (base.Current() != number)
      status = KELBO_MSG_NOT_FOUND;
    else
      status = base.OpenMessage() ? KELBO_OK : base.GetStatus();
    if (status == KELBO_OK) {
      if (!ReadSection(base, robot.Lines)) status = base.GetStatus();
      robot.LinesHash = robot.Lines.Hash();
      base.CloseMessage();
    }
  }
  if (visit.Kind == TVisit::TKind::Unreadable || status != KELBO_OK) {
    ReportUnopened(status);
    return;
  }
  known.AddSection(index, subject.Section);
  TSection* section = postings.AddSection(index, subject.Section);
  section->Lines = std::move(robot.Lines);
  section->Message = number;
  section->LinesHash = robot.LinesHash;
  // During the walk, not after it.
  cutter.Offer(postings[index], index);
}

// Everything the console shows and the postings keep of a chunk, message by message.
void TakeChunk(TMessageBase& base, TPostings& postings, TKnownSections& known,
               TPostingCutter& cutter, TChunk& chunk) {
  for (const TVisit& visit : chunk.Visits) {
    WriteProgress(visit.Number);
    switch (visit.Kind) {
      case TVisit::TKind::Unopened:
        ReportUnopened(visit.Status);
        break;
      case TVisit::TKind::Other:
        break;
      case TVisit::TKind::Section:
      case TVisit::TKind::Unreadable:
      case TVisit::TKind::TurnedAway:
        TakeSection(base, postings, known, cutter, visit, chunk.Robots[visit.Robot]);
        break;
    }
  }
  known.Publish();
}

// Puts the handle on the first message of the next chunk and moves `next` past the chunk;
// false when no message is left.
bool StartChunk(TMessageBase& base, std::int64_t& next, std::int32_t chunkNumbers,
                std::int64_t& end) {
  if (next > INT32_MAX) return false;
  base.Seek(static_cast<std::int32_t>(next));
  if (!base.SeekFound()) return false;
  end = static_cast<std::int64_t>(base.Current()) + chunkNumbers;
  next = end;
  return true;
}

// Chunks read by several threads, handed to the deciding thread strictly in the order of
// their numbers. Readers stay at most a few chunks ahead of it, so memory stays flat.
class TChunkQueue {
 public:
  TChunkQueue(const TConfig& config, const TKnownSections& known, std::int32_t chunkNumbers,
              std::size_t inFlight)
      : Config_(config), Known_(known), ChunkNumbers_(chunkNumbers), InFlight_(inFlight) {}

  // A reader's loop on its own handle, until no message is left or the walk stops.
  void Read(TMessageBase& base) {
    try {
      for (;;) {
        std::unique_lock<std::mutex> hold(Lock_);
        Room_.wait(hold, [&] { return Over_ || Claimed_ - Taken_ < InFlight_; });
        if (Over_) return;
        const std::size_t order = Claimed_++;
        TChunk chunk;
        std::int64_t end = 0;
        if (!StartChunk(base, Next_, ChunkNumbers_, end)) {
          chunk.Last = true;
          Over_ = true;
          Ready_.emplace(order, std::move(chunk));
          Arrived_.notify_all();
          Room_.notify_all();
          return;
        }
        hold.unlock();
        ReadChunk(base, Config_, Known_, end, chunk);
        hold.lock();
        Ready_.emplace(order, std::move(chunk));
        Arrived_.notify_all();
      }
    } catch (...) {
      const std::lock_guard<std::mutex> hold(Lock_);
      if (!Failure_) Failure_ = std::current_exception();
      Over_ = true;
      Arrived_.notify_all();
      Room_.notify_all();
    }
  }

  // The next chunk in order; rethrows a reader's failure.
  TChunk Take() {
    std::unique_lock<std::mutex> hold(Lock_);
    Arrived_.wait(hold, [&] { return Failure_ || Ready_.count(Taken_) != 0; });
    if (Failure_) std::rethrow_exception(Failure_);
    const auto found = Ready_.find(Taken_);
    TChunk chunk = std::move(found->second);
    Ready_.erase(found);
    ++Taken_;
    Room_.notify_all();
    return chunk;
  }

  // Readers end at their next chunk.
  void Stop() {
    const std::lock_guard<std::mutex> hold(Lock_);
    Over_ = true;
    Room_.notify_all();
  }

 private:
  const TConfig& Config_;
  const TKnownSections& Known_;
  const std::int32_t ChunkNumbers_;
  const std::size_t InFlight_;
  std::mutex Lock_;
  std::condition_variable Room_, Arrived_;
  std::int64_t Next_ = 1;    // where the next chunk's numbers start
  std::size_t Claimed_ = 0;  // chunks handed to readers
  std::size_t Taken_ = 0;    // chunks taken in order
  bool Over_ = false;
  std::exception_ptr Failure_;
  std::map<std::size_t, TChunk> Ready_;
};

// Readers for the walk: the machine's cores up to a few; one for an area of few chunks,
// where threads would cost more than they save, and one where every handle would hold a
// list of the whole area.
int ReaderCount(TMessageBase& base, const TWalkShape& shape) {
  if (shape.Threads > 0) return shape.Threads;
  if (base.ListsEveryMessage()) return 1;
  constexpr int kMaxReaders = 4;
  constexpr std::int64_t kChunksPerReader = 4;
  const std::int64_t lowest = base.GetLowest();
  const std::int64_t span = lowest == 0 ? 0 : base.GetHighest() - lowest + 1;
  const std::int64_t byArea = span / (kChunksPerReader * shape.ChunkNumbers);
  const auto cores = static_cast<std::int64_t>(std::thread::hardware_concurrency());
  return static_cast<int>(std::clamp<std::int64_t>(std::min(byArea, cores), 1, kMaxReaders));
}

// The walk over every message, the decisions taken in the order of the numbers whatever
// the number of readers. Alone, this thread reads on `base`; readers open their own handles.
void Walk(TMessageBase& base, const TConfig& config, const TWalkShape& shape, TPostings& postings,
          TPostingCutter& cutter) {
  const std::int32_t chunkNumbers = std::max<std::int32_t>(shape.ChunkNumbers, 1);
  std::vector<std::unique_ptr<TMessageBase>> others;
  // The area's span is asked of the first reader's handle: asking fills read windows, and
  // this thread's handle stays idle while readers read.
  if (shape.Threads != 1 && !base.ListsEveryMessage()) {
    if (auto first = OpenBase(config.BaseId)) others.push_back(std::move(first));
  }
  const int readers = others.empty() ? 1 : ReaderCount(*others.front(), shape);
  if (readers <= 1) others.clear();
  while (readers > 1 && others.size() < static_cast<std::size_t>(readers)) {
    auto other = OpenBase(config.BaseId);
    if (!other) break;  // gone meanwhile: fewer readers
    others.push_back(std::move(other));
  }
  TKnownSections known;
  if (others.empty()) {
    std::int64_t next = 1, end = 0;
    while (StartChunk(base, next, chunkNumbers, end)) {
      TChunk chunk;
      ReadChunk(base, config, known, end, chunk);
      TakeChunk(base, postings, known, cutter, chunk);
    }
    return;
  }
  TChunkQueue queue(config, known, chunkNumbers, 2 * others.size());
  std::vector<std::thread> threads;
  // Whatever ends the walk, the readers end before their handles are closed.
  struct TJoin {
    TChunkQueue& Queue;
    std::vector<std::thread>& Threads;
    ~TJoin() {
      Queue.Stop();
      for (auto& thread : Threads) thread.join();
    }
  } join{queue, threads};
  for (auto& other : others) threads.emplace_back([&queue, &other] { queue.Read(*other); });
  // Early in a walk most postings are new: cutting them would hold up the decisions that
  // the readers wait for.
  cutter.CutOnAThreadOfItsOwn();
  for (;;) {
    TChunk chunk = queue.Take();
    if (chunk.Last) break;
    TakeChunk(base, postings, known, cutter, chunk);
  }
  cutter.Wait();
}

}  // namespace

void ReadAgain(TMessageBase& base, TPosting& posting) {
  TLines kept;
  for (auto& section : posting.Sections) {
    base.Seek(section.Message);
    if (!base.SeekFound() || base.Current() != section.Message) continue;
    if (!base.OpenMessage()) continue;
    if (ReadSection(base, kept) && kept.Hash() == section.LinesHash) section.Lines = kept;
    base.CloseMessage();
  }
}

ScanResult ScanBase(const TConfig& config, std::int64_t storeWaitMilliseconds,
                    const TWalkShape& shape) {
  auto base = OpenBase(config.BaseId);
  if (!base) {
    WriteOut("unable to open " + ConsoleName(config.BaseId) + ": " + StatusText(LastOpenStatus()) +
             "\r\n");
    return ScanResult::Done;
  }
  // Channels and block headers are the control file's and the area's, not the store's.
  const TChannelFinder channels(config.Channels);
  TPostingCutter cutter(channels);
  TPostings postings;
  Walk(*base, config, shape, postings, cutter);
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
  ProcessPostings(
      postings.List(), channels, store, [&](TPosting& posting) { ReadAgain(*base, posting); },
      &cutter);
  WriteOut("\r" + IntToStr(store.TopicCount()) + " topic(s) produced\r\n");
  postings = {};
  CloseBase(base);
  return ScanResult::Done;
}

}  // namespace orvex
