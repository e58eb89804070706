/*
 * Predicts the day blocks that one run over an area hands to the store. Collect groups the
 * sender's messages into postings by subject, with each text filtered by KeptLines. ExpectBlocks
 * then feeds the lines of every complete posting, in section order, to a Blocks state machine,
 * which appends each finished block to the result. The order of postings, and of blocks within
 * them, is part of the result, since the first block for a file can win it.
 */
#include "tools/fuzz/posting_model.h"

#include <cstdio>

#include "common/cp866.h"
#include "common/text.h"
#include "extractor/posting_parser.h"
#include "extractor/selection.h"
#include "kelbo/textlines.h"

namespace orvex::fuzz {
namespace {

struct Section {
  int32_t number;
  std::vector<std::string> lines;
};

// `count` is fixed by the message that starts the posting. `written` and `when` hold the same
// date-time, one for comparing, the other to pass on with the blocks.
struct Posting {
  std::string key;
  int32_t count;
  TDateTime written;
  kelboDateTime when;
  std::vector<Section> sections;

  const Section* Find(int32_t number) const {
    for (const auto& s : sections)
      if (s.number == number) return &s;
    return nullptr;
  }
};

bool AnyMatch(const std::vector<std::string>& masks, const std::string& key) {
  for (const auto& mask : masks)
    if (MatchMask(key, mask)) return true;
  return false;
}

// The kept lines of one message text.
std::vector<std::string> KeptLines(const std::string& text) {
  static const std::vector<std::string> dropped = {
      "SEEN-BY", Cp866("Служба"),       "-*-",      "--- ", "* Origin",
      "http://", kContactMailboxPrefix, "Reply-To:"};
  static const std::string advert = Cp866("-- Реклама");
  std::vector<std::string> kept;
  bool inAdvert = false;
  kelbo::TextLines lines;
  lines.Reset(text);
  while (!lines.AtEnd()) {
    const std::string line = TrimCopy(lines.Next(KELBO_TEXT_MAX));
    if (line.empty() || line[0] == '\x01' || line[0] == '[') continue;
    bool drop = false;
    for (const auto& prefix : dropped) drop = drop || line.rfind(prefix, 0) == 0;
    if (drop) continue;
    // The dashes that end an advert go with it; outside one they are kept, since Blocks needs them
    // under a header. An advert left open ends with its message, as the flag is local.
    if (inAdvert && line.rfind("----------", 0) == 0) {
      inAdvert = false;
      continue;
    }
    if (line.rfind(advert, 0) == 0) inAdvert = true;
    if (!inAdvert) kept.push_back(line);
  }
  return kept;
}

std::vector<Posting> Collect(const std::vector<MemoryMessage>& area, const TConfig& config) {
  std::vector<Posting> postings;
  for (const auto& m : area) {
    if (!m.readable || m.from != "ZeveDav") continue;
    // "[1/2] Title" gives section 1 of 2 and the key "Title"; a subject without a bracket is
    // section 1 of 1.
    int32_t x = 1, y = 1;
    std::string key = m.subject;
    if (!key.empty() && key[0] == '[') {
      StrToInt(ExtractWord(1, m.subject, "/[]"), x);
      StrToInt(ExtractWord(2, m.subject, "/[]"), y);
      const auto space = m.subject.find(' ');
      key = space == std::string::npos ? "" : m.subject.substr(space + 1);
    }
    if (!AnyMatch(config.ValidMasks, key)) continue;
    const TDateTime written = {m.written.Hour,       m.written.Minute, m.written.Second,
                               m.written.Hundredths, m.written.Day,    m.written.Month,
                               m.written.Year};
    // Under a multiple mask, the same subject with another written time is a posting of its own;
    // otherwise the key alone joins sections.
    const bool byDate = AnyMatch(config.MultipleMasks, key);
    Posting* posting = nullptr;
    for (auto& p : postings)
      if (!posting && p.key == key && (!byDate || CompareDateTime(p.written, written) == 0))
        posting = &p;
    if (!posting) posting = &postings.emplace_back(Posting{key, y, written, m.written, {}});
    // The first readable copy of a section wins. A cut one is not stored, so a later copy can
    // still fill its place.
    if (y > posting->count || x > posting->count || posting->Find(x)) continue;
    // A text that cannot be read leaves its section absent.
    if (!m.cut) posting->sections.push_back({x, KeptLines(m.text)});
  }
  return postings;
}

std::string Piece(const std::string& line) {
  return TrimCopy(ReplaceText(line, "  ", " ", kShortText));
}

// The day blocks of one posting's text.
class Blocks {
 public:
  Blocks(const TConfig& config, const Posting& posting, std::size_t index,
         std::vector<ExpectedBlock>& blocks)
      : config_(config), posting_(posting), index_(index), blocks_(blocks) {}

  void Line(const std::string& line) {
    if (line == "=====") {
      Close();
    } else if (!inBlock_) {
      if (line.rfind("----", 0) == 0) {
        Header(TrimCopy(header_));
      } else if (ExtractWord(1, header_, " ") != ExtractWord(1, line, " ")) {
        header_ = Cut(header_ + " " + line);
      }
    } else if (writing_ && line.rfind("----", 0) != 0) {
      // "09.00 News" starts a new line of the text; "(repeat)" after it is appended, giving "09.00
      // News (repeat)".
      const bool time = line.size() >= 3 && line[0] >= '0' && line[0] <= '9' &&
                        (line[2] == '.' || line[2] == ':');
      if (!time) {
        text_ += " " + Piece(line);
      } else if (line != lastTime_) {
        text_ += "\r\n" + Piece(line);
        lastTime_ = line;
      }
    }
  }

 private:
  void Header(std::string header) {
    ReplaceChar(header, '\xff', ' ');
    // Set before the checks below, so a refused block is skipped up to its "=====" and its lines
    // are not taken for a header.
    inBlock_ = true;
    lastTime_.clear();
    int32_t day = 0;
    StrToInt(ExtractWord(2, header, " "), day);
    const int month = MonthOfWord(NormalizeHeaderWord(ExtractWord(3, header, " ")));
    if (!IsWeekdayWord(NormalizeHeaderWord(ExtractWord(1, header, " "))) || month == 0) return;
    const std::string title = TrimCopy(WordsAfter(header, 3));
    for (const auto& channel : config_.Channels) {
      if (channel.Name != title) continue;
      // The first channel with the title decides, even when a later one of the same title is
      // enabled.
      if (!channel.Enabled) return;
      writing_ = true;
      char name[32];
      // Month 6, day 12 and the id "ort" give "06/12.ort".
      std::snprintf(name, sizeof name, "%02d/%02d.", month, static_cast<int>(day));
      name_ = name + channel.Id;
      text_ = header + "\r\n" + std::string(header.size(), '-') + "\r\n";
      return;
    }
  }

  void Close() {
    if (writing_) blocks_.push_back({name_, text_, index_, posting_.when});
    inBlock_ = writing_ = false;
    header_.clear();
  }

  const TConfig& config_;
  const Posting& posting_;
  std::size_t index_;
  std::vector<ExpectedBlock>& blocks_;
  bool inBlock_ = false, writing_ = false;
  std::string header_, lastTime_, name_, text_;
};

}  // namespace

std::vector<ExpectedBlock> ExpectBlocks(const std::vector<MemoryMessage>& area,
                                        const TConfig& config) {
  std::vector<ExpectedBlock> found;
  const std::vector<Posting> postings = Collect(area, config);
  // The index counts incomplete postings too, so it stays the posting's place in the run.
  for (std::size_t index = 0; index < postings.size(); ++index) {
    const Posting& posting = postings[index];
    bool complete = true;
    for (int32_t i = 1; i <= posting.count; ++i) complete = complete && posting.Find(i);
    if (!complete) continue;
    Blocks blocks(config, posting, index, found);
    for (int32_t i = 1; i <= posting.count; ++i)
      for (const auto& line : posting.Find(i)->lines) blocks.Line(line);
    // Closes a block that the posting leaves open; after a closing "=====" it adds nothing.
    blocks.Line("=====");
  }
  return found;
}

}  // namespace orvex::fuzz
