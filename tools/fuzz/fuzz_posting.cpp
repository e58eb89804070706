// The extractor's posting pipeline: scan, line filter, subject cutting, posting parser and
// store, run on an area of messages made from the input, into a store in a temporary
// folder. Besides crashes it fails on a wrong store:
//   - a file that is not STORE/MM/DD.Id of an enabled channel, a folder that is not a month;
//   - a file that is not exactly the text of a day block naming it (a short or mixed file),
//     or a day block of an enabled channel whose file is missing;
//   - a count of topics produced that does not fit the files written;
//   - a report of a failed write, on a store where nothing can fail;
//   - a second run over the same area that writes or counts anything.
//
// Input: messages separated by zero bytes, numbered from 1 in order; an empty one is a
// gap in the numbering, one without a line end cannot be opened. A message is its sender,
// a line end, its subject, a line end, its written date as *.MSG stores it ("10 Jun 26
// 12:00:00"), a line end, and its text.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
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

std::vector<MemoryMessage> Messages(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<MemoryMessage> messages;
  int32_t number = 0;
  for (size_t at = 0; at <= input.size() && number < 1000;) {
    size_t end = input.find('\0', at);
    if (end == std::string::npos) end = input.size();
    const std::string chunk = input.substr(at, end - at);
    at = end + 1;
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
    messages.push_back(std::move(m));
  }
  return messages;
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
    std::ifstream in(entry.path(), std::ios::binary);
    struct stat info {};
    stat(entry.path().c_str(), &info);
    files[name] = {{std::istreambuf_iterator<char>(in), {}}, info.st_mtim};
  }
  return files;
}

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fs::remove_all(Store());
  const std::vector<MemoryMessage> messages = Messages(data, size);
  const orvex::fuzz::ExpectedStore expected = orvex::fuzz::ExpectStore(messages, Config());

  orvex::fuzz::SetMemoryArea(messages);
  const std::string first = Run();
  const auto store = ReadStore();
  for (const auto& [name, file] : store) {
    CheckName(name);
    const auto blocks = expected.Files.find(name);
    if (blocks == expected.Files.end()) Fail("a file of no day block: " + name);
    bool whole = false;
    for (const auto& text : blocks->second) whole = whole || text == file.text;
    if (!whole) Fail("a file that is not the text of its day block: " + name);
  }
  for (const auto& [name, blocks] : expected.Files)
    if (!store.count(name)) Fail("a day block without its file: " + name);

  const long long produced = TopicsProduced(first);
  const bool oneBlockEach = static_cast<size_t>(expected.Blocks) == expected.Files.size();
  if (produced < static_cast<long long>(store.size()) || produced > expected.Blocks ||
      (oneBlockEach && produced != static_cast<long long>(store.size())))
    Fail("topics produced " + std::to_string(produced) + " for " + std::to_string(store.size()) +
         " files");
  if (ReportsFailedWrite(first)) Fail("a failed write reported: " + first);

  orvex::fuzz::SetMemoryArea(messages);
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
