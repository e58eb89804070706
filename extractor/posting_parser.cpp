#include "extractor/posting_parser.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "common/cp866.h"
#include "common/text.h"
#include "extractor/console.h"

namespace orvex {

namespace {

constexpr const char* kBlockEnd = "=====";
constexpr const char* kDashes = "----";
constexpr char kNoBreakSpace = '\xFF';  // code page 866
constexpr char kCyrillicEn = '\x8D';    // Н
constexpr char kCyrillicEr = '\x90';    // Р

template <std::size_t N>
std::array<std::string, N> NormalizedTable(const std::array<const char*, N>& words) {
  std::array<std::string, N> table;
  for (std::size_t i = 0; i < N; ++i) table[i] = NormalizeHeaderWord(Cp866(words[i]));
  return table;
}

const std::array<std::string, 7>& WeekdayNames() {
  static const auto table = NormalizedTable<7>(
      {"ВОСКРЕСЕНЬЕ", "ПОНЕДЕЛЬНИК", "ВТОРНИК", "СРЕДА", "ЧЕТВЕРГ", "ПЯТНИЦА", "СУББОТА"});
  return table;
}

const std::array<std::string, 12>& MonthNames() {
  static const auto table =
      NormalizedTable<12>({"ЯНВАРЯ", "ФЕВРАЛЯ", "МАРТА", "АПРЕЛЯ", "МАЯ", "ИЮНЯ", "ИЮЛЯ", "АВГУСТА",
                           "СЕНТЯБРЯ", "ОКТЯБРЯ", "НОЯБРЯ", "ДЕКАБРЯ"});
  return table;
}

bool IsTimeLine(std::string_view line) {
  return line.size() >= 3 && line[0] >= '0' && line[0] <= '9' && (line[2] == '.' || line[2] == ':');
}

// What ExtractWord(1, text, " ") gives, as a view.
std::string_view FirstWord(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find(' ', first) - first);
}

// What a cut block is, in the low bits of its first byte; the month above them.
enum class TBlockKind : std::uint8_t { Unrecognized, UnknownChannel, Channel };
constexpr int kKindBits = 2;

void PutNumber(std::string& to, std::uint64_t n) {
  for (; n >= 0x80; n >>= 7) to += static_cast<char>((n & 0x7F) | 0x80);
  to += static_cast<char>(n);
}

std::uint64_t TakeNumber(std::string_view from, std::size_t& at) {
  std::uint64_t n = 0;
  for (int shift = 0;; shift += 7) {
    const auto byte = static_cast<unsigned char>(from[at++]);
    n |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) return n;
  }
}

void ReportBlock(const TPosting& posting, TBlockKind kind, std::string_view text) {
  const char* what = kind == TBlockKind::Unrecognized ? "unrecognized header" : "unknown channel";
  WriteOut("\r" + IntToStr(posting.FirstMessage) + ": " + what + " \"" + MaskControlBytes(text) +
           "\"\r\n");
}

// The line state machine of one posting.
class PostingParser {
 public:
  PostingParser(const TPosting& posting, const TChannelFinder& channels, TTopicStore* store,
                const std::vector<TChannelDef>* defs = nullptr, std::string* blocks = nullptr)
      : Posting_(posting), Channels_(channels), Store_(store), Defs_(defs), Blocks_(blocks) {}

  // `line` must stay valid while the posting is processed: the last time line is kept as
  // a view.
  void ProcessLine(std::string_view line) {
    if (line == kBlockEnd) {
      CloseTopic();
      return;
    }
    switch (State_) {
      case LineState::GatheringHeader:
        if (line.starts_with(kDashes)) {
          ProcessHeader(TrimCopy(HeaderText_));
        } else if (FirstWord(HeaderText_) != FirstWord(line)) {
          HeaderText_ += ' ';
          HeaderText_.append(line.substr(0, kShortText));
          if (HeaderText_.size() > kShortText) HeaderText_.resize(kShortText);
        }
        break;
      case LineState::Skipping:
        break;
      case LineState::Writing:
        if (line.starts_with(kDashes)) break;
        if (IsTimeLine(line)) {
          if (line == LastTimeLine_) break;
          Store_->WriteEntry(line);
          LastTimeLine_ = line;
        } else {
          Store_->WriteContinuation(line);
        }
        break;
    }
  }

 private:
  enum class LineState {
    GatheringHeader,  // between blocks: lines up to a dash line make the next header
    Skipping,         // in a block that gets no file
    Writing,          // in a block whose topic is being written
  };

  void CloseTopic() {
    if (State_ == LineState::Writing) Store_->CloseTopic();
    State_ = LineState::GatheringHeader;
    HeaderText_.clear();
  }

  void ProcessHeader(const std::string& text) {
    // Cut during the walk, a header is read afresh: kept headers would add to the walk's
    // peak memory, where every posting's lines are held.
    if (Blocks_) Channels_.Cut(text, Scratch_);
    const TBlockHeader& header = Blocks_ ? Scratch_ : Channels_.ReadHeader(text);
    // Each block starts afresh: a repeated time line is dropped only within its block.
    LastTimeLine_ = {};
    State_ = LineState::Skipping;

    if (!header.Recognized) {
      Report(TBlockKind::Unrecognized, header.Text);
      return;
    }
    if (!header.Channel) {
      Report(TBlockKind::UnknownChannel, header.Title);
      return;
    }
    if (Blocks_) {
      // Cut: the store, deciding without texts, wants none of the block's lines.
      Record(TBlockKind::Channel, header.Month);
      PutNumber(*Blocks_, static_cast<std::uint64_t>(header.Channel - Defs_->data()));
      // The day as the header says it, any 32-bit number, kept small when small.
      const auto day = static_cast<std::uint32_t>(header.Day);
      PutNumber(*Blocks_, (day << 1) ^ (header.Day < 0 ? 0xFFFFFFFFu : 0u));
      return;
    }
    if (Store_->OpenTopic(*header.Channel, header.Month, header.Day, header.Text,
                          Posting_.FirstMessage, Posting_.Written)) {
      State_ = LineState::Writing;
    }
  }

  void Report(TBlockKind kind, const std::string& text) {
    if (Blocks_) {
      Record(kind, 0);
      PutNumber(*Blocks_, text.size());
      *Blocks_ += text;
      return;
    }
    if (Store_->GivingAgain()) return;  // said when the posting was read first
    ReportBlock(Posting_, kind, text);
  }

  void Record(TBlockKind kind, int month) {
    *Blocks_ += static_cast<char>(static_cast<int>(kind) | month << kKindBits);
  }

  const TPosting& Posting_;
  const TChannelFinder& Channels_;
  TTopicStore* Store_;
  const std::vector<TChannelDef>* Defs_;
  std::string* Blocks_;   // cut into instead of offered to the store
  TBlockHeader Scratch_;  // the header read, when cutting
  LineState State_ = LineState::GatheringHeader;
  std::string HeaderText_;
  std::string_view LastTimeLine_;
};

}  // namespace

std::string NormalizeHeaderWord(std::string word) {
  UpperCaseInPlace(word);
  while (!word.empty() && word.back() == '.') word.pop_back();
  ReplaceChar(word, kCyrillicEn, 'H');
  ReplaceChar(word, 'P', kCyrillicEr);
  return word;
}

int MonthOfWord(const std::string& word) {
  const auto& months = MonthNames();
  for (std::size_t i = 0; i < months.size(); ++i) {
    if (months[i] == word) return static_cast<int>(i) + 1;
  }
  return 0;
}

bool IsWeekdayWord(const std::string& word) {
  for (const auto& name : WeekdayNames()) {
    if (name == word) return true;
  }
  return false;
}

TChannelFinder::TChannelFinder(const std::vector<TChannelDef>& channels) : Channels_(channels) {
  // emplace keeps the earlier definition of a title. A channel without a title (a
  // "syntax error" line) would take every block header that has none.
  for (const auto& channel : channels) {
    if (!channel.Name.empty()) ByName_.emplace(channel.Name, &channel);
  }
}

const TChannelDef* TChannelFinder::Find(const std::string& title) const {
  const auto found = ByName_.find(title);
  return found == ByName_.end() ? nullptr : found->second;
}

namespace {

// The n-th word between single spaces (counted from 1), as a view; empty past the last.
// The same bytes as ExtractWord(n, text, " ").
std::string_view WordAt(std::string_view text, int n) {
  std::size_t at = 0;
  for (int word = 1; at < text.size(); ++word) {
    while (at < text.size() && text[at] == ' ') ++at;
    const std::size_t start = at;
    while (at < text.size() && text[at] != ' ') ++at;
    if (at == start) break;
    if (word == n) return text.substr(start, at - start);
  }
  return {};
}

// What NormalizeHeaderWord makes of `word`, into `into` (which keeps its room).
void NormalizeInto(std::string_view word, std::string& into) {
  while (!word.empty() && word.back() == '.') word.remove_suffix(1);
  into.resize(word.size());
  for (std::size_t i = 0; i < word.size(); ++i) {
    char c = UpCaseChar(word[i]);
    if (c == kCyrillicEn) c = 'H';
    if (c == 'P') c = kCyrillicEr;
    into[i] = c;
  }
}

// More than the headers of a week of a few hundred channels posted again and again; a
// store of years meets each header about once a year, so the headers kept start afresh
// when there are this many, and hold little memory.
constexpr std::size_t kKeptHeaders = 1024;

}  // namespace

// A header met again is found by its text; a new one is cut in place, the only copies being
// the header and its title.
const TBlockHeader& TChannelFinder::ReadHeader(const std::string& text) const {
  if (Headers_.size() >= kKeptHeaders && Headers_.find(text) == Headers_.end()) Headers_.clear();
  auto [kept, added] = Headers_.try_emplace(text);
  if (added) Cut(text, kept->second);
  return kept->second;
}

void TChannelFinder::Cut(const std::string& text, TBlockHeader& header) const {
  header.Text.assign(text);
  ReplaceChar(header.Text, kNoBreakSpace, ' ');
  const std::string_view view = header.Text;
  NormalizeInto(WordAt(view, 1), Word_);
  const bool weekday = IsWeekdayWord(Word_);
  if (!StrToInt(WordAt(view, 2), header.Day)) header.Day = 0;
  NormalizeInto(WordAt(view, 3), Word_);
  header.Month = MonthOfWord(Word_);
  std::size_t after = 0;
  for (int i = 0; i < 3 && after != std::string_view::npos; ++i) {
    after = view.find(' ', after);
    if (after != std::string_view::npos) ++after;
  }
  header.Title.assign(after == std::string_view::npos ? std::string_view{}
                                                      : TrimView(view.substr(after)));
  header.Recognized = weekday && header.Month != 0;
  header.Channel = header.Recognized ? Find(header.Title) : nullptr;
}

void ProcessPosting(const TPosting& posting, std::size_t key, const TChannelFinder& channels,
                    TTopicStore& store) {
  std::int32_t missing = 0;
  const auto sections = SectionsInOrder(posting, missing);
  if (missing != 0) {
    WriteOut("section " + IntToStr(missing) + "/" + IntToStr(posting.SectionCount) +
             " is absent\r\n");
    return;
  }
  store.BeginPosting(key, posting.FirstMessage, posting.Written);
  PostingParser parser(posting, channels, &store);
  for (const TSection* section : sections) {
    for (const std::string_view line : section->Lines) parser.ProcessLine(line);
  }
  parser.ProcessLine(kBlockEnd);
}

TPostingCutter::~TPostingCutter() {
  if (!Thread_.joinable()) return;
  {
    const std::lock_guard<std::mutex> hold(Lock_);
    Closing_ = true;
    Jobs_.clear();
  }
  Queued_.notify_all();
  Thread_.join();
}

void TPostingCutter::CutOnAThreadOfItsOwn() {
  if (!Thread_.joinable()) Thread_ = std::thread([this] { Serve(); });
}

void TPostingCutter::Offer(TPosting& posting, std::size_t index) {
  if (Offered_.size() <= index) Offered_.resize(index + 1, false);
  if (Offered_[index] || posting.Sections.size() < static_cast<std::size_t>(posting.SectionCount))
    return;
  std::int32_t missing = 0;
  const auto sections = SectionsInOrder(posting, missing);
  if (missing != 0) return;
  Offered_[index] = true;
  TJob job;
  job.Index = index;
  job.Sections.reserve(sections.size());
  // The posting is this thread's: its sections may be taken from.
  for (const TSection* section : sections)
    job.Sections.push_back(std::move(const_cast<TSection*>(section)->Lines));
  for (auto& section : posting.Sections) {
    TLines gone;
    std::swap(section.Lines, gone);
  }
  posting.LinesLetGo = true;
  if (!Thread_.joinable()) {
    Cut(job);
    return;
  }
  {
    const std::lock_guard<std::mutex> hold(Lock_);
    Jobs_.push_back(std::move(job));
  }
  Queued_.notify_one();
}

void TPostingCutter::Wait() {
  if (!Thread_.joinable()) return;
  {
    const std::lock_guard<std::mutex> hold(Lock_);
    Closing_ = true;
  }
  Queued_.notify_all();
  Thread_.join();
  Closing_ = false;
  if (Failure_) std::rethrow_exception(std::exchange(Failure_, nullptr));
}

void TPostingCutter::Serve() {
  for (;;) {
    TJob job;
    {
      std::unique_lock<std::mutex> hold(Lock_);
      Queued_.wait(hold, [&] { return Closing_ || !Jobs_.empty(); });
      if (Jobs_.empty()) return;
      job = std::move(Jobs_.front());
      Jobs_.pop_front();
    }
    try {
      Cut(job);
    } catch (...) {
      // Wait rethrows it; nothing more is cut.
      const std::lock_guard<std::mutex> hold(Lock_);
      Failure_ = std::current_exception();
      Jobs_.clear();
      return;
    }
  }
}

void TPostingCutter::Cut(const TJob& job) {
  static const TPosting kNoPosting;  // a cut writes no text and reports nothing itself
  Blocks_.clear();
  PostingParser parser(kNoPosting, Finder_, nullptr, &Finder_.Definitions(), &Blocks_);
  for (const TLines& lines : job.Sections) {
    for (const std::string_view line : lines) parser.ProcessLine(line);
  }
  parser.ProcessLine(kBlockEnd);
  constexpr std::size_t room = std::size_t{1} << kOffsetBits;
  const std::size_t needs = Blocks_.size() + 10;  // and its length
  if (Cuts_.empty() || Cuts_.back().size() + needs > room) {
    // Beyond what the starts can say: the posting is read at the end instead.
    if (Cuts_.size() >= (kNone >> kOffsetBits)) return;
    Cuts_.emplace_back().reserve(std::max(room, needs));
  }
  std::string& text = Cuts_.back();
  const std::size_t at = text.size();  // below the room: a large cut has a text of its own
  if (Start_.size() <= job.Index) Start_.resize(job.Index + 1, kNone);
  Start_[job.Index] = static_cast<std::uint32_t>(((Cuts_.size() - 1) << kOffsetBits) | at);
  PutNumber(text, Blocks_.size());
  text += Blocks_;
}

std::string_view TPostingCutter::Blocks(std::size_t index) const {
  const std::string& text = Cuts_[Start_[index] >> kOffsetBits];
  std::size_t at = Start_[index] & ((std::uint32_t{1} << kOffsetBits) - 1);
  const auto size = static_cast<std::size_t>(TakeNumber(text, at));
  return std::string_view(text).substr(at, size);
}

void TPostingCutter::Release() {
  std::vector<bool>().swap(Offered_);
  std::vector<std::uint32_t>().swap(Start_);
  std::deque<std::string>().swap(Cuts_);
  std::string().swap(Blocks_);
}

namespace {

// The blocks of a cut offered as ProcessPosting offers them while the store decides
// without texts.
void ReplayCut(const TPosting& posting, std::size_t key, std::string_view blocks,
               const std::vector<TChannelDef>& defs, TTopicStore& store) {
  static const std::string kNoHeader;  // not wanted: no text is gathered
  store.BeginPosting(key, posting.FirstMessage, posting.Written);
  for (std::size_t at = 0; at < blocks.size();) {
    const auto first = static_cast<unsigned char>(blocks[at++]);
    const auto kind = static_cast<TBlockKind>(first & ((1 << kKindBits) - 1));
    if (kind != TBlockKind::Channel) {
      const auto size = static_cast<std::size_t>(TakeNumber(blocks, at));
      ReportBlock(posting, kind, blocks.substr(at, size));
      at += size;
      continue;
    }
    const auto channel = static_cast<std::size_t>(TakeNumber(blocks, at));
    const auto zigzag = static_cast<std::uint32_t>(TakeNumber(blocks, at));
    const auto day = static_cast<std::int32_t>((zigzag >> 1) ^ (0u - (zigzag & 1)));
    if (store.OpenTopic(defs[channel], first >> kKindBits, day, kNoHeader, posting.FirstMessage,
                        posting.Written)) {
      throw std::logic_error("a cut posting offered to a store that wants texts");
    }
  }
}

}  // namespace

namespace {

void LetLinesGo(TPosting& posting) {
  // Swapped out, not assigned: a string assigned an empty one keeps its room.
  for (auto& section : posting.Sections) {
    TLines gone;
    std::swap(section.Lines, gone);
  }
  posting.LinesLetGo = true;
}

}  // namespace

void ProcessPostings(std::vector<TPosting>& postings, const TChannelFinder& channels,
                     TTopicStore& store, const TReadAgain& readAgain, TPostingCutter* cuts) {
  if (cuts) cuts->Wait();
  // The store then decides without texts; only the postings that hold names keep their
  // lines, from which the winners' texts are made at the end.
  if (readAgain) store.TextsAtTheEnd();
  for (std::size_t i = 0; i < postings.size(); ++i) {
    WriteProgress(postings[i].FirstMessage);
    if (readAgain && cuts && cuts->Made(i)) {
      ReplayCut(postings[i], i, cuts->Blocks(i), channels.Definitions(), store);
    } else {
      if (postings[i].LinesLetGo && readAgain) {
        readAgain(postings[i]);
        postings[i].LinesLetGo = false;
      }
      ProcessPosting(postings[i], i, channels, store);
    }
    if (!readAgain) continue;
    if (!store.HoldsWinners(i)) LetLinesGo(postings[i]);
    for (const std::size_t key : store.TakeWinnerless()) LetLinesGo(postings[key]);
  }
  if (cuts) cuts->Release();
  store.Finish([&](std::size_t key) {
    TPosting& posting = postings[key];
    if (posting.LinesLetGo) {
      readAgain(posting);
      posting.LinesLetGo = false;
    }
    ProcessPosting(posting, key, channels, store);
    if (readAgain) LetLinesGo(posting);
  });
}

}  // namespace orvex
