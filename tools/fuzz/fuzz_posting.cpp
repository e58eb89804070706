// The extractor's posting pipeline: scan, line filter, subject cutting, posting parser and
// store, run on areas of messages made from the input, one run after another into one store
// in a temporary folder (so that later runs meet the files of earlier ones). Besides
// crashes it fails on a wrong store, checked after every run against a model of the
// store's rules written here on its own (no helper of the extractor's):
//   - a file that is not STORE/MM/DD.Id of an enabled channel, a folder that is not a month,
//     anything left beside the files but the lock;
//   - a file that is not the text of the block that must win it: the first block of a run
//     for a file that is not there, or a block whose posting is written more than 200 days
//     after the file (last year's file, replaced), or any block over a file stamped more
//     than a day after the run's clock; a second block of one posting for one file never;
//   - a file's modification time that is not its posting's written date-time, or the run's
//     clock where that date is none or lies more than a day after the clock;
//   - a count of topics produced that is not the number of files written and replaced;
//   - a report of a failed write, on a store where nothing can fail;
//   - a second run over the last area that writes, counts or touches anything.
//
// Input: messages separated by zero bytes, numbered from 1 in order; an empty one is a
// gap in the numbering, one without a line end cannot be opened, a message whose text
// begins with DEL (7F hex) has a text that cannot be read, and a message that is exactly
// "RUN" ends a run's area: the messages after it are the next run's. A message is its
// sender, a line end, its subject, a line end, its written date as *.MSG stores it
// ("10 Jun 26 12:00:00"), a line end, and its text.
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>

#include "common/cp866.h"
#include "extractor/console.h"
#include "extractor/control_file.h"
#include "extractor/scan.h"
#include "kelbo/dates.h"
#include "tools/fuzz/memory_area.h"
#include "tools/fuzz/posting_model.h"
#include "tools/fuzz/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using orvex::fuzz::MemoryMessage;

[[noreturn]] void Fail(const std::string& what) {
  fprintf(stderr, "PROPERTY FAILED: %s\n", what.c_str());
  std::abort();
}

const fs::path& Store() {
  static const orvex::fuzz::TempFolder folder("orvex-fuzz-posting");
  static const fs::path store = folder.path() / "store";
  return store;
}

const orvex::TConfig& Config() {
  static const orvex::TConfig config = [] {
    orvex::TConfig c;
    c.BaseId = "jam:memory";
    c.TargetDir = Store().string();
    using orvex::Cp866;
    // Titles twice: the first channel of a title takes its blocks, also when not in use.
    c.Channels = {{true, "ort", Cp866("ПЕРВЫЙ КАНАЛ")}, {true, "ntv", Cp866("НТВ")},
                  {false, "ren", Cp866("РЕН ТВ")},      {true, "Cul", Cp866("КУЛЬТУРА")},
                  {true, "ntv2", Cp866("НТВ")},         {true, "ren2", Cp866("РЕН ТВ")}};
    c.ValidMasks = {Cp866("Программа*"), Cp866("Анонс*"), "TV?"};
    c.MultipleMasks = {Cp866("Анонс*")};
    return c;
  }();
  return config;
}

// The text up to the next line end or the end; `pos` goes past it.
std::string TakeLine(const std::string& text, size_t& pos) {
  const size_t eol = std::min(text.find('\n', pos), text.size());
  std::string line = text.substr(pos, eol - pos);
  pos = std::min(eol + 1, text.size());
  return line;
}

constexpr size_t kMaxRuns = 4;

// The areas of the runs, in order.
std::vector<std::vector<MemoryMessage>> Areas(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::vector<MemoryMessage>> areas(1);
  int32_t number = 0;
  for (size_t at = 0; at <= input.size() && number < 1000;) {
    size_t end = input.find('\0', at);
    if (end == std::string::npos) end = input.size();
    const std::string chunk = input.substr(at, end - at);
    at = end + 1;
    if (chunk == "RUN" && areas.size() < kMaxRuns) {
      areas.emplace_back();
      number = 0;
      continue;
    }
    ++number;
    if (chunk.empty()) continue;
    MemoryMessage m;
    m.number = number;
    m.readable = chunk.find('\n') != std::string::npos;
    size_t pos = 0;
    m.from = TakeLine(chunk, pos).substr(0, KELBO_TEXT_MAX);
    m.subject = TakeLine(chunk, pos).substr(0, KELBO_TEXT_MAX);
    m.written = kelbo::FromFidoText(TakeLine(chunk, pos));
    m.text = chunk.substr(pos);
    m.cut = !m.text.empty() && m.text[0] == '\x7f';
    areas.back().push_back(std::move(m));
  }
  return areas;
}

struct Written {
  std::string text;
  timespec modified;
};

std::map<std::string, Written> ReadStore() {
  std::map<std::string, Written> files;
  std::error_code error;
  static const std::regex month("0[1-9]|1[0-2]");
  for (const auto& entry : fs::recursive_directory_iterator(Store(), error)) {
    const std::string name = entry.path().lexically_relative(Store()).generic_string();
    if (entry.is_directory()) {
      if (!std::regex_match(name, month)) Fail("a folder that is no month: " + name);
      continue;
    }
    if (name == ".orvex.lock") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    struct stat info {};
    stat(entry.path().c_str(), &info);
    files[name] = {{std::istreambuf_iterator<char>(in), {}}, info.st_mtim};
  }
  return files;
}

// ---- the store's rules, on their own ----

constexpr int64_t kDay = 24 * 60 * 60;

// A written date-time as the local time it names; none when it names none.
std::optional<int64_t> LocalSeconds(const kelboDateTime& when) {
  if (when.Year < 1970 || when.Year > 2999 || when.Month < 1 || when.Month > 12 || when.Day < 1 ||
      when.Day > 31 || when.Hour < 0 || when.Hour > 23 || when.Minute < 0 || when.Minute > 59 ||
      when.Second < 0 || when.Second > 61)
    return std::nullopt;
  std::tm local{};
  local.tm_year = when.Year - 1900;
  local.tm_mon = when.Month - 1;
  local.tm_mday = when.Day;
  local.tm_hour = when.Hour;
  local.tm_min = when.Minute;
  local.tm_sec = when.Second;
  local.tm_isdst = -1;
  const time_t seconds = mktime(&local);
  if (seconds == static_cast<time_t>(-1)) return std::nullopt;
  return static_cast<int64_t>(seconds);
}

struct ModelFile {
  std::string text;
  int64_t earliest, latest;  // its modification time lies in between (a run's clock)
};

class StoreModel {
 public:
  // One run whose clock lies between `before` and `after`; gives the topics it produces.
  long long Run(const std::vector<orvex::fuzz::ExpectedBlock>& blocks, int64_t before,
                int64_t after) {
    std::set<std::string> written;           // a name is written once a run, whoever wins it
    std::map<std::string, ModelFile> batch;  // the current posting's files
    size_t posting = SIZE_MAX;
    const auto publish = [&] {
      for (auto& [name, file] : batch) {
        written.insert(name);
        files_[name] = std::move(file);
      }
      batch.clear();
    };
    for (const auto& block : blocks) {
      if (block.Posting != posting) publish();
      posting = block.Posting;
      if (batch.count(block.Name)) continue;
      std::optional<int64_t> written = LocalSeconds(block.Written);
      if (written && *written > before + kDay) written.reset();  // not believed
      const auto there = files_.find(block.Name);
      if (there != files_.end()) {
        const ModelFile& old = there->second;
        const bool future = old.latest > before + kDay;
        const bool lastYears = written && old.latest < *written - 200 * kDay;
        if (!future && !lastYears) continue;
      }
      batch[block.Name] = {block.Text, written.value_or(before), written.value_or(after)};
    }
    publish();
    return static_cast<long long>(written.size());
  }

  void Check(const std::map<std::string, Written>& store) const {
    if (store.size() != files_.size())
      Fail("the store holds " + std::to_string(store.size()) + " files, the model " +
           std::to_string(files_.size()));
    for (const auto& [name, file] : store) {
      const auto expected = files_.find(name);
      if (expected == files_.end()) Fail("a file that no block must win: " + name);
      if (file.text != expected->second.text)
        Fail("a file of another block than the winner: " + name);
      const int64_t modified = file.modified.tv_sec;
      if (modified < expected->second.earliest || modified > expected->second.latest ||
          file.modified.tv_nsec != 0)
        Fail("a file modified at another time than its posting's or the run's: " + name);
    }
  }

 private:
  std::map<std::string, ModelFile> files_;
};

// MM/DD.Id: a month, a day as LeadingZero writes an int32 value, an enabled channel's id.
void CheckName(const std::string& name) {
  static const std::regex form("(0[1-9]|1[0-2])/(0[0-9]|[1-9][0-9]+|-[1-9][0-9]*)\\.(.+)");
  std::smatch match;
  if (!std::regex_match(name, match, form)) Fail("a file not named MM/DD.Id: " + name);
  const std::string day = match[2];
  if (day.size() > 11 || std::stoll(day) < INT32_MIN || std::stoll(day) > INT32_MAX)
    Fail("a day that is no 32-bit number: " + name);
  for (const auto& channel : Config().Channels)
    if (channel.Enabled && channel.Id == match[3].str()) return;
  Fail("a file of no enabled channel: " + name);
}

// The count in the closing line, or -1 when there is none.
long long TopicsProduced(const std::string& out) {
  const std::string closing = " topic(s) produced\r\n";
  if (out.size() < closing.size() ||
      out.compare(out.size() - closing.size(), closing.size(), closing))
    return -1;
  const size_t start = out.rfind('\r', out.size() - closing.size());
  if (start == std::string::npos) return -1;
  const std::string number = out.substr(start + 1, out.size() - closing.size() - start - 1);
  if (number.empty() || number.size() > 10 ||
      number.find_first_not_of("0123456789") != std::string::npos)
    return -1;
  return std::stoll(number);
}

// A report of the store's starts a console line: "\rN: unable to ...". Text from postings,
// which the parser's reports quote, holds no CR.
bool ReportsFailedWrite(const std::string& out) {
  static const std::regex report("[0-9]+: unable to (create|write) \".*");
  for (size_t at = out.find('\r'); at != std::string::npos; at = out.find('\r', at + 1)) {
    const std::string line = out.substr(at + 1, out.find('\r', at + 1) - at - 1);
    if (line.find(": unable to ") != std::string::npos && std::regex_match(line, report))
      return true;
  }
  return false;
}

std::string Run() {
  std::string out;
  orvex::SetConsoleSink([&](std::string_view text) { out += text; });
  orvex::ScanBase(Config(), 0);
  orvex::SetConsoleSink(nullptr);
  return out;
}

int64_t Clock() {
  return static_cast<int64_t>(time(nullptr));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fs::remove_all(Store());
  const auto areas = Areas(data, size);
  StoreModel model;
  std::map<std::string, Written> store;
  for (const auto& area : areas) {
    const auto blocks = orvex::fuzz::ExpectBlocks(area, Config());
    orvex::fuzz::SetMemoryArea(area);
    const int64_t before = Clock();
    const std::string out = Run();
    const int64_t after = Clock();
    const long long expected = model.Run(blocks, before, after);
    store = ReadStore();
    for (const auto& [name, file] : store) CheckName(name);
    model.Check(store);
    const long long produced = TopicsProduced(out);
    if (produced != expected)
      Fail("topics produced " + std::to_string(produced) + ", the model " +
           std::to_string(expected));
    if (ReportsFailedWrite(out)) Fail("a failed write reported: " + out);
  }

  orvex::fuzz::SetMemoryArea(areas.back());
  const std::string second = Run();
  if (TopicsProduced(second) != 0) Fail("the second run produced topics");
  const auto again = ReadStore();
  bool same = again.size() == store.size();
  for (const auto& [name, file] : store) {
    const auto found = again.find(name);
    same = same && found != again.end() && found->second.text == file.text &&
           found->second.modified.tv_sec == file.modified.tv_sec &&
           found->second.modified.tv_nsec == file.modified.tv_nsec;
  }
  if (!same) Fail("the second run changed the store");
  return 0;
}
