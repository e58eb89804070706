// Cuts a collected posting into day blocks and hands each block of a known channel to
// the programme store.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "extractor/control_file.h"
#include "extractor/posting.h"
#include "extractor/topic_store.h"

namespace orvex {

// The weekday and month words of block headers, upper-cased, with Latin H for Н and
// Cyrillic Р for Latin P, as a header's words are compared.
std::string NormalizeHeaderWord(std::string word);

// Month number 1-12 of a header's month word, 0 when it is none.
int MonthOfWord(const std::string& word);
bool IsWeekdayWord(const std::string& word);

// What a day block's header says.
struct TBlockHeader {
  std::string Text;         // the header, its no-break spaces made spaces
  bool Recognized = false;  // a weekday and a month word
  std::int32_t Day = 0;
  int Month = 0;
  std::string Title;                     // the words after the month
  const TChannelDef* Channel = nullptr;  // the channel the title names
};

// The channels by the title that day blocks name them with: for each Name the first
// definition in file order. Built once for all postings; the list must outlive it.
class TChannelFinder {
 public:
  explicit TChannelFinder(const std::vector<TChannelDef>& channels);
  const TChannelDef* Find(const std::string& title) const;
  // The block header read, with its channel; valid until the next call. Postings posted
  // again repeat the same headers, so the last ones read are kept (a bounded number).
  const TBlockHeader& ReadHeader(const std::string& header) const;
  // The same, into `header` (which keeps its room), with nothing kept.
  void Cut(const std::string& text, TBlockHeader& header) const;
  const std::vector<TChannelDef>& Definitions() const { return Channels_; }

 private:
  const std::vector<TChannelDef>& Channels_;
  std::unordered_map<std::string, const TChannelDef*> ByName_;
  mutable std::unordered_map<std::string, TBlockHeader> Headers_;
  mutable std::string Word_;  // a word of the header, normalized
};

// Cuts complete postings as the walk completes them: their day blocks as the headers read
// them, before the store is open, so that the store then only takes the decisions. A cut
// posting's lines go with it (read again at the end for the few texts that are wanted), so
// the walk holds the lines of unfinished postings only. The cuts are made on the offering
// thread, or on a thread of their own while the offering thread goes on deciding. Thousands
// wait for the walk's end, so they are held end to end in texts of a fixed room (no copy as
// they grow), each block in a few bytes (what it is and its month, then the channel's index
// and the day, or the text to report).
class TPostingCutter {
 public:
  explicit TPostingCutter(const TChannelFinder& finder) : Finder_(finder) {}
  ~TPostingCutter();
  TPostingCutter(const TPostingCutter&) = delete;
  TPostingCutter& operator=(const TPostingCutter&) = delete;

  // From here on, cuts are made on a thread of their own (at most one); Wait before the
  // cuts are asked for. The finder is then the cutter's alone until Wait returns.
  void CutOnAThreadOfItsOwn();
  // Takes the lines of the posting of `index` for its cut when all its sections are in
  // (later sections cannot change it) and it was not taken before; its LinesLetGo is then
  // set.
  void Offer(TPosting& posting, std::size_t index);
  // Until every posting offered is cut; rethrows a failure of the cutting thread.
  void Wait();
  bool Made(std::size_t index) const { return index < Start_.size() && Start_[index] != kNone; }
  // The cut blocks of a posting that is made.
  std::string_view Blocks(std::size_t index) const;
  const TChannelFinder& Finder() const { return Finder_; }
  // Lets every cut go.
  void Release();

 private:
  struct TJob {
    std::size_t Index = 0;
    std::vector<TLines> Sections;  // in number order
  };
  void Cut(const TJob& job);
  void Serve();

  static constexpr std::uint32_t kNone = UINT32_MAX;
  static constexpr int kOffsetBits = 14;  // a text's room: a cut larger has one of its own
  const TChannelFinder& Finder_;
  std::vector<bool> Offered_;  // by posting index, on the offering thread
  // By posting index: the text that holds its cut (the high bits) and where it starts.
  std::vector<std::uint32_t> Start_;
  std::deque<std::string> Cuts_;  // each cut behind its length
  std::string Blocks_;            // reused room

  // The cutting thread's queue.
  std::mutex Lock_;
  std::condition_variable Queued_;
  std::deque<TJob> Jobs_;
  bool Closing_ = false;
  std::exception_ptr Failure_;
  std::thread Thread_;
};

// Offers the posting's day blocks to the store; `key` names the posting when the store
// wants a block's text again.
void ProcessPosting(const TPosting& posting, std::size_t key, const TChannelFinder& channels,
                    TTopicStore& store);

// All postings in order, each after its progress text, then the store's writes. With
// `readAgain`, the store makes the winners' texts only at the end, and a posting's lines
// are let go once it holds no name (and once its texts are made), so that no text is in
// memory twice; `readAgain` gives them back when a text is wanted from a posting let go
// (a cut posting's winners, the next candidate of a name whose winner could not be
// written), and a posting whose lines went with an offer but that was not cut.
using TReadAgain = std::function<void(TPosting&)>;
// With `readAgain`, a posting that `cuts` has made has its cut blocks offered instead of
// its lines read; the cuts are let go before the writes.
void ProcessPostings(std::vector<TPosting>& postings, const TChannelFinder& channels,
                     TTopicStore& store, const TReadAgain& readAgain = nullptr,
                     TPostingCutter* cuts = nullptr);

}  // namespace orvex
