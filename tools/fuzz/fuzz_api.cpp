// The library through its C interface, over area files written to a temporary folder:
// JAM, Squish, or a *.MSG directory of files with numbers spelt in several ways. A script
// from the input then drives the calls, handle misuse included: calls on a closed and on a
// destroyed handle, on handles never given out, positions past either end of the area and
// of the 32-bit range, text read past the end of a message, area files cut short while open.
//
// Besides crashes, hangs and reads or writes outside a caller's 256-byte buffer it fails
// when the interface contradicts itself or its header: a walk up that is not the walk down
// reversed, a count, lowest or highest number that does not fit the walk, a position that
// is not where Seek, SeekNext or SeekPrev must land, a message or line that reads
// differently the second time, a text longer than 255 bytes or one that holds a line end or
// a zero byte, a call on a closed or destroyed handle that does anything, numbers of a
// *.MSG directory that are not the numbers of its N.msg names.
//
// Input: byte 0 picks the identifier's form, byte 1 bit 0 asks for open-or-create, bit 1
// has the library read a JAM or Squish area from memory (the files' bytes as written,
// through its opener seam) instead of from the files, bytes 2
// and 3 give the length of the call script (little-endian), the script follows, then the
// files: a name length byte, the name (".jhr" appends to the area's base name, "/7.msg" is
// a file in its directory, a name ending with "/" a folder), a 32-bit little-endian size and
// the bytes; the last file takes what is left.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kelbo/area_opener.h"
#include "kelbo/kelbo.h"
#include "kelbo/readers.h"
#include "kelbo/source.h"
#include "tools/fuzz/temp_folder.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const std::string& what) {
  fprintf(stderr, "PROPERTY FAILED: %s\n", what.c_str());
  std::abort();
}

// Texts for failures are built only when they fail: the checks run millions of times.
void Expect(bool holds, const char* what) {
  if (!holds) Fail(what);
}

// Emptied before each input.
const fs::path& Folder() {
  static const orvex::fuzz::TempFolder folder("orvex-fuzz-api");
  static const fs::path area = folder.path() / "area-files";
  return area;
}

// Reads the input front to back; past its end every read gives zeros.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool AtEnd() const { return at_ >= size_; }
  size_t Left() const { return AtEnd() ? 0 : size_ - at_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint32_t Le(int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<uint32_t>(Byte()) << (8 * i);
    return value;
  }
  std::string Bytes(size_t count) {
    count = std::min(count, Left());
    std::string bytes(reinterpret_cast<const char*>(data_) + at_, count);
    at_ += count;
    return bytes;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// ---- the area's files ----

struct Files {
  std::vector<fs::path> written;
  std::set<std::string> msgNames;  // names in the area's directory, files and folders
};

std::string SafeName(const std::string& name) {
  std::string safe;
  for (char c : name)
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-') safe += c;
  return safe == "." || safe == ".." ? "" : safe;
}

Files WriteFiles(Reader& input) {
  Files files;
  const fs::path area = Folder() / "area";
  while (!input.AtEnd()) {
    std::string name = input.Bytes(input.Byte() % 24);
    const uint32_t size = input.Le(4);
    const std::string bytes = input.Bytes(size);
    const bool inDirectory = !name.empty() && name[0] == '/';
    const bool folder = name.size() > 1 && name.back() == '/';
    name = SafeName(name);
    if (name.empty()) continue;
    std::error_code error;
    if (inDirectory) {
      fs::create_directory(area, error);
      files.msgNames.insert(name);
    }
    const fs::path path = inDirectory ? area / name : fs::path(area.string() + name);
    if (folder) {
      fs::create_directory(path, error);
    } else {
      std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
      files.written.push_back(path);
    }
  }
  return files;
}

// The numbers that a *.MSG directory holds: names of one to nine digits, a number above 0,
// ".msg" in any case.
std::set<int32_t> MsgNumbers(const std::set<std::string>& names) {
  std::set<int32_t> numbers;
  for (const auto& name : names) {
    const size_t dot = name.find('.');
    if (dot == 0 || dot == std::string::npos || dot > 9) continue;
    std::string extension = name.substr(dot);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension != ".msg") continue;
    if (name.find_first_not_of("0123456789") != dot) continue;
    const long number = std::stol(name.substr(0, dot));
    if (number > 0) numbers.insert(static_cast<int32_t>(number));
  }
  return numbers;
}

// ---- texts in caller buffers ----

constexpr char kFill = '\x5a';

// A buffer of exactly the size the interface promises to stay within.
class TextBuffer {
 public:
  char* Fresh() {
    std::fill(bytes_.begin(), bytes_.end(), kFill);
    return bytes_.data();
  }
  // The length of what a call that gives no length left.
  int32_t Length() const { return static_cast<int32_t>(strnlen(bytes_.data(), bytes_.size())); }
  // The text a call left, after checking that it kept to the buffer and the header.
  std::string Take(int32_t length, bool line, const char* call) {
    const auto fail = [&](const char* what) { Fail(std::string(call) + ": " + what); };
    if (length < 0 || length > KELBO_TEXT_MAX) fail("a length outside the buffer");
    if (bytes_[length] != '\0') fail("no terminating zero");
    for (size_t i = length + 1; i < bytes_.size(); ++i)
      if (bytes_[i] != kFill) fail("wrote past the terminating zero");
    std::string text(bytes_.data(), length);
    if (text.find('\0') != std::string::npos) fail("a zero byte inside the text");
    if (line && text.find_first_of("\r\n") != std::string::npos) fail("a line end in a line");
    return text;
  }

 private:
  std::vector<char> bytes_ = std::vector<char>(KELBO_TEXT_SIZE);
};

TextBuffer buffer;

// ---- what one walk of the area saw ----

struct Seen {
  int32_t status = KELBO_OK;
  std::string from, to, subject;
  kelboDateTime written{}, arrived{};
  std::vector<std::string> lines;
  int32_t end = 0;  // the text position after the last line
};

bool Same(const kelboDateTime& a, const kelboDateTime& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

std::vector<std::string> ReadLines(kelboHandle handle) {
  std::vector<std::string> lines;
  kelboapiSetTextPos(handle, 0);
  for (int32_t before = kelboapiGetTextPos(handle); kelboapiEndOfMessage(handle) == 0;) {
    lines.push_back(buffer.Take(kelboapiGetString(handle, buffer.Fresh()), true, "GetString"));
    const int32_t after = kelboapiGetTextPos(handle);
    Expect(after > before, "GetString does not move on");
    before = after;
  }
  return lines;
}

Seen ReadMessage(kelboHandle handle) {
  Seen seen;
  if (kelboapiOpenMessage(handle) == 0) {
    seen.status = kelboapiGetStatus(handle);
    Expect(seen.status != KELBO_OK, "OpenMessage failed with status 0");
    return seen;
  }
  Expect(kelboapiGetStatus(handle) == KELBO_OK, "OpenMessage succeeded with a status");
  seen.from = buffer.Take(kelboapiGetFrom(handle, buffer.Fresh()), false, "GetFrom");
  seen.to = buffer.Take(kelboapiGetTo(handle, buffer.Fresh()), false, "GetTo");
  seen.subject = buffer.Take(kelboapiGetSubject(handle, buffer.Fresh()), false, "GetSubject");
  kelboapiGetWrittenDateTime(handle, &seen.written);
  kelboapiGetArrivedDateTime(handle, &seen.arrived);
  seen.lines = ReadLines(handle);
  seen.end = kelboapiGetTextPos(handle);
  Expect(kelboapiCloseMessage(handle) == 1, "CloseMessage of an open message failed");
  return seen;
}

struct Walk {
  std::vector<int32_t> numbers;  // ascending
  std::map<int32_t, Seen> messages;

  int32_t From(int32_t number) const {
    const auto found = std::lower_bound(numbers.begin(), numbers.end(), std::max(number, 1));
    return found == numbers.end() ? 0 : *found;
  }
  int32_t Before(int32_t number) const {
    const auto found = std::lower_bound(numbers.begin(), numbers.end(), number);
    return found == numbers.begin() ? 0 : *std::prev(found);
  }
};

// The whole area up and down through a handle of its own.
Walk WalkArea(const std::string& id) {
  kelboHandle handle = 0;
  Expect(kelboapiOpenMessageBase(&handle, id.c_str()) == 1, "a second open of an open area failed");
  Walk walk;
  for (kelboapiSeek(handle, 1); kelboapiSeekFound(handle) != 0; kelboapiSeekNext(handle)) {
    const int32_t number = kelboapiCurrent(handle);
    Expect(number > 0 && (walk.numbers.empty() || number > walk.numbers.back()),
           "SeekNext does not go up");
    walk.numbers.push_back(number);
    walk.messages[number] = ReadMessage(handle);
  }
  Expect(kelboapiCurrent(handle) == 0, "Current after the walk");
  std::vector<int32_t> down;
  for (kelboapiSeek(handle, kelboapiGetHighest(handle)); kelboapiSeekFound(handle) != 0;
       kelboapiSeekPrev(handle)) {
    down.push_back(kelboapiCurrent(handle));
    Expect(down.size() <= walk.numbers.size(), "the walk down does not end");
  }
  Expect(std::equal(down.rbegin(), down.rend(), walk.numbers.begin(), walk.numbers.end()),
         "the walk down is not the walk up reversed");
  Expect(kelboapiGetCount(handle) == static_cast<int32_t>(walk.numbers.size()), "GetCount");
  Expect(kelboapiGetLowest(handle) == (walk.numbers.empty() ? 0 : walk.numbers.front()),
         "GetLowest");
  Expect(kelboapiGetHighest(handle) == (walk.numbers.empty() ? 0 : walk.numbers.back()),
         "GetHighest");
  Expect(kelboapiClose(handle) == 1, "Close");
  kelboapiDestroyMessageBase(handle);
  return walk;
}

// ---- the script ----

enum class Life { Open, Closed, Destroyed };

// What a handle must show; a handle never given out is a destroyed one.
struct Tracked {
  kelboHandle handle = 0;
  Life life = Life::Destroyed;
  int32_t current = 0;
  bool messageOpen = false;
  std::optional<int32_t> position;  // text position, when known
  std::optional<size_t> line;       // index of the next line, when known
};

class Script {
 public:
  Script(std::string id, const Walk& walk, Files& files, kelboHandle opened)
      : id_(std::move(id)), walk_(walk), files_(files) {
    tracked_[0].handle = opened;
    tracked_[0].life = Life::Open;
    tracked_[3].handle = 0xffffffffu;
  }

  void Run(Reader& script) {
    while (!script.AtEnd()) Step(script);
    // A last walk of whatever handle is still open, then all of them freed.
    for (auto& t : tracked_) {
      if (t.life == Life::Open && !stale_) {
        Seek(t, 1);
        while (t.current != 0) {
          Open(t);
          ReadAll(t);
          Next(t);
        }
      }
      if (t.handle != 0 && t.handle != 0xffffffffu) Destroy(t);
    }
  }

 private:
  void Step(Reader& script) {
    Tracked& t = tracked_[which_];
    switch (script.Byte() % 22) {
      case 0:
        Seek(t, Number(script, t));
        break;
      case 1:
        Next(t);
        break;
      case 2:
        Prev(t);
        break;
      case 3:
        Open(t);
        break;
      case 4:
        CloseMessage(t);
        break;
      case 5:
        Header(t, kelboapiGetFrom, &Seen::from, "GetFrom");
        break;
      case 6:
        Header(t, kelboapiGetTo, &Seen::to, "GetTo");
        break;
      case 7:
        Header(t, kelboapiGetSubject, &Seen::subject, "GetSubject");
        break;
      case 8:
        Dates(t);
        break;
      case 9:
        SetTextPos(t, Number(script, t));
        break;
      case 10:
        TextPos(t);
        break;
      case 11:
        EndOfMessage(t);
        break;
      case 12:
        GetString(t);
        break;
      case 13:
        ReadAll(t);
        break;
      case 14:
        Counts(t);
        break;
      case 15:
        Close(t);
        break;
      case 16:
        Destroy(t);
        break;
      case 17:
        which_ = script.Byte() % tracked_.size();
        OpenSecond();
        break;
      case 18:
        SplitId(script.Bytes(script.Byte() % 48));
        break;
      case 19:
        Truncate();
        break;
      case 20:
        Expect(kelboapiOpenMessageBaseEx(nullptr, id_.c_str(), 0, 0) == 0, "open without a handle");
        break;
      default:
        Expect(t.life != Life::Destroyed || kelboapiGetStatus(t.handle) == KELBO_MSG_ALREADY_CLOSED,
               "GetStatus of a destroyed handle");
        break;
    }
  }

  int32_t Number(Reader& script, const Tracked& t) {
    const int64_t highest = walk_.numbers.empty() ? 0 : walk_.numbers.back();
    const int64_t values[] = {0,
                              1,
                              -1,
                              2,
                              INT32_MAX,
                              INT32_MIN,
                              INT32_MAX - 1,
                              walk_.numbers.empty() ? 0 : walk_.numbers.front(),
                              highest,
                              highest + 1,
                              t.current,
                              int64_t{t.current} + 1,
                              int64_t{t.current} - 1,
                              255,
                              256,
                              65536};
    const uint8_t pick = script.Byte();
    if (pick >= std::size(values)) return static_cast<int32_t>(script.Le(4));
    return static_cast<int32_t>(std::clamp<int64_t>(values[pick], INT32_MIN, INT32_MAX));
  }

  void OpenSecond() {
    Tracked& t = tracked_[1];
    if (t.handle != 0) return;
    Expect(kelboapiOpenMessageBase(&t.handle, id_.c_str()) == 1 || stale_, "a second handle");
    if (t.handle != 0) t.life = Life::Open;
  }

  // Checks the position after a move of the library against the walk.
  void Landed(Tracked& t, int32_t expected) {
    if (t.life != Life::Open) {
      Expect(kelboapiCurrent(t.handle) == 0 && kelboapiSeekFound(t.handle) == 0,
             "a position on a closed handle");
      return;
    }
    t.current = kelboapiCurrent(t.handle);
    if (!stale_ && t.current != expected)
      Fail("landed on " + std::to_string(t.current) + " instead of " + std::to_string(expected));
    Expect(kelboapiSeekFound(t.handle) == (t.current != 0 ? 1 : 0), "SeekFound against Current");
  }

  void Moved(Tracked& t) {
    t.messageOpen = false;
    t.position.reset();
    t.line.reset();
  }

  void Seek(Tracked& t, int32_t number) {
    kelboapiSeek(t.handle, number);
    if (t.life == Life::Open) Moved(t);
    Landed(t, walk_.From(number));
  }

  void Next(Tracked& t) {
    const int32_t from = t.current;
    kelboapiSeekNext(t.handle);
    if (t.life == Life::Open && from != 0) Moved(t);
    Landed(t, from == 0 ? 0 : from == INT32_MAX ? 0 : walk_.From(from + 1));
  }

  void Prev(Tracked& t) {
    const int32_t from = t.current;
    kelboapiSeekPrev(t.handle);
    if (t.life == Life::Open && from != 0) Moved(t);
    Landed(t, from == 0 ? 0 : walk_.Before(from));
  }

  const Seen* SeenOf(const Tracked& t) const {
    const auto found = walk_.messages.find(t.current);
    return stale_ || found == walk_.messages.end() ? nullptr : &found->second;
  }

  void Open(Tracked& t) {
    const bool opened = kelboapiOpenMessage(t.handle) == 1;
    const int32_t status = kelboapiGetStatus(t.handle);
    Moved(t);
    if (t.life != Life::Open) {
      Expect(!opened && status == KELBO_MSG_ALREADY_CLOSED, "OpenMessage on a closed handle");
      return;
    }
    if (t.current == 0)
      Expect(!opened && status == KELBO_MSG_NOT_FOUND, "OpenMessage off the area");
    if (const Seen* seen = SeenOf(t);
        seen && (opened != (seen->status == KELBO_OK) || status != seen->status))
      Fail("OpenMessage of " + std::to_string(t.current) + " differs from the walk");
    Expect(opened == (status == KELBO_OK), "OpenMessage against GetStatus");
    t.messageOpen = opened;
    if (opened) {
      t.position = 0;
      t.line = 0;
    }
  }

  void CloseMessage(Tracked& t) {
    Expect(kelboapiCloseMessage(t.handle) == (t.messageOpen ? 1 : 0), "CloseMessage");
    Moved(t);
  }

  void Header(Tracked& t, int32_t (*get)(kelboHandle, char*), std::string Seen::*field,
              const char* call) {
    const std::string text = buffer.Take(get(t.handle, buffer.Fresh()), false, call);
    if (!t.messageOpen && !text.empty()) Fail(std::string(call) + " without an open message");
    const Seen* seen = t.messageOpen ? SeenOf(t) : nullptr;
    if (seen && text != seen->*field) Fail(std::string(call) + " differs from the walk");
  }

  void Dates(Tracked& t) {
    kelboDateTime written{}, arrived{};
    kelboapiGetWrittenDateTime(t.handle, &written);
    kelboapiGetArrivedDateTime(t.handle, &arrived);
    kelboapiGetWrittenDateTime(t.handle, nullptr);
    const Seen* seen = t.messageOpen ? SeenOf(t) : nullptr;
    if (!t.messageOpen)
      Expect(Same(written, {}) && Same(arrived, {}), "dates without an open message");
    else if (seen)
      Expect(Same(written, seen->written) && Same(arrived, seen->arrived), "dates differ");
  }

  void SetTextPos(Tracked& t, int32_t position) {
    kelboapiSetTextPos(t.handle, position);
    if (!t.messageOpen) return;
    t.line.reset();
    t.position.reset();
    if (const Seen* seen = SeenOf(t)) {
      t.position = std::clamp(position, 0, seen->end);
      if (t.position == 0) t.line = 0;
    }
    TextPos(t);
  }

  void TextPos(Tracked& t) {
    const int32_t position = kelboapiGetTextPos(t.handle);
    if (!t.messageOpen) Expect(position == 0, "GetTextPos without an open message");
    if (t.messageOpen && t.position && position != *t.position)
      Fail("GetTextPos " + std::to_string(position) + " instead of " + std::to_string(*t.position));
  }

  void EndOfMessage(Tracked& t) {
    const bool end = kelboapiEndOfMessage(t.handle) == 1;
    if (!t.messageOpen) Expect(end, "EndOfMessage without an open message");
    const Seen* seen = t.messageOpen ? SeenOf(t) : nullptr;
    if (seen && t.position) Expect(end == (*t.position >= seen->end), "EndOfMessage");
  }

  void GetString(Tracked& t) {
    const bool atEnd = kelboapiEndOfMessage(t.handle) == 1;
    const std::string text =
        buffer.Take(kelboapiGetString(t.handle, buffer.Fresh()), true, "GetString");
    if (atEnd) {
      Expect(text.empty(), "GetString past the end of the text");
      return;
    }
    t.position.reset();
    const Seen* seen = SeenOf(t);
    if (!seen || !t.line) return;
    Expect(*t.line < seen->lines.size() && text == seen->lines[*t.line], "GetString differs");
    if (++*t.line == seen->lines.size()) t.position = seen->end;
  }

  void ReadAll(Tracked& t) {
    if (!t.messageOpen) return;
    const std::vector<std::string> lines = ReadLines(t.handle);
    t.position.reset();
    t.line.reset();
    if (const Seen* seen = SeenOf(t)) {
      Expect(lines == seen->lines, "the text reads differently");
      t.position = seen->end;
      t.line = lines.size();
    }
  }

  void Counts(Tracked& t) {
    const int32_t count = kelboapiGetCount(t.handle);
    const int32_t lowest = kelboapiGetLowest(t.handle);
    const int32_t highest = kelboapiGetHighest(t.handle);
    if (t.life != Life::Open) {
      Expect(count == 0 && lowest == 0 && highest == 0, "counts of a closed handle");
    } else if (!stale_) {
      Expect(count == static_cast<int32_t>(walk_.numbers.size()) &&
                 lowest == (walk_.numbers.empty() ? 0 : walk_.numbers.front()) &&
                 highest == (walk_.numbers.empty() ? 0 : walk_.numbers.back()),
             "counts differ from the walk");
    }
  }

  void Close(Tracked& t) {
    Expect(kelboapiClose(t.handle) == (t.life == Life::Open ? 1 : 0), "Close");
    if (t.life == Life::Open) t.life = Life::Closed;
    t.current = 0;
    Moved(t);
  }

  void Destroy(Tracked& t) {
    kelboapiDestroyMessageBase(t.handle);
    t.life = Life::Destroyed;
    t.current = 0;
    Moved(t);
  }

  void SplitId(std::string id) {
    id = id.substr(0, id.find('\0'));
    unsigned char kind = 0;
    const int32_t result = kelboapiSplitID(id.c_str(), &kind, buffer.Fresh());
    const std::string path = buffer.Take(buffer.Length(), false, "SplitID");
    Expect(result == (kind != KELBO_KIND_NONE ? 1 : 0), "SplitID's result against its kind");
    Expect(kind == KELBO_KIND_NONE || !path.empty(), "SplitID gave a kind and no path");
    static const std::pair<std::string, unsigned char> prefixes[] = {{"jam:", KELBO_KIND_JAM},
                                                                     {"squish:", KELBO_KIND_SQUISH},
                                                                     {"msg:", KELBO_KIND_MSG},
                                                                     {"!", KELBO_KIND_JAM},
                                                                     {"$", KELBO_KIND_SQUISH}};
    std::string lower = id;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& [prefix, prefixKind] : prefixes) {
      if (lower.compare(0, prefix.size(), prefix) != 0) continue;
      const std::string rest = id.substr(prefix.size());
      const bool usable = !rest.empty() && rest.size() <= KELBO_TEXT_MAX;
      if (kind != (usable ? prefixKind : KELBO_KIND_NONE) || (usable && path != rest))
        Fail("SplitID of " + id);
      break;
    }
    kelboapiSplitID(id.c_str(), nullptr, nullptr);
    kelboapiSplitID(nullptr, &kind, nullptr);
    Expect(kind == KELBO_KIND_NONE, "SplitID of no identifier");
  }

  void Truncate() {
    for (const auto& path : files_.written) {
      std::error_code error;
      const auto size = fs::file_size(path, error);
      if (!error) fs::resize_file(path, size / 2, error);
    }
    stale_ = true;
  }

  std::string id_;
  const Walk& walk_;
  Files& files_;
  std::array<Tracked, 4> tracked_;  // opened, a second one, never given out (0, ~0)
  size_t which_ = 0;
  bool stale_ = false;  // the files changed under the open handles
};

// The bytes of a plain file; false when there is none.
bool FileBytes(const std::string& path, std::string& bytes) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return false;
  std::ifstream in(path, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  return static_cast<bool>(in) || in.eof();
}

// The area from memory where all its files are there; the library's own opening of the
// files otherwise (a missing file's status, open-or-create, *.MSG directories).
std::unique_ptr<kelbo::Area> OpenFromMemory(const kelbo::Identifier& id, bool create,
                                            int32_t& status) {
  const auto source = [](std::string bytes) {
    return std::make_unique<kelbo::MemorySource>(std::move(bytes));
  };
  std::string a, b, c;
  const std::string base = id.path;
  if (id.kind == KELBO_KIND_JAM && FileBytes(base + ".jhr", a) && FileBytes(base + ".jdx", b) &&
      FileBytes(base + ".jdt", c))
    return kelbo::OpenJam(source(a), source(b), source(c), status);
  if (id.kind == KELBO_KIND_SQUISH && FileBytes(base + ".sqd", a) && FileBytes(base + ".sqi", b))
    return kelbo::OpenSquish(source(a), source(b), status);
  switch (id.kind) {
    case KELBO_KIND_JAM:
      return kelbo::OpenJamFiles(base, create, status);
    case KELBO_KIND_SQUISH:
      return kelbo::OpenSquishFiles(base, create, status);
    default:
      return kelbo::OpenFidoDirectory(base, create, status);
  }
}

struct Form {
  const char* prefix;
  const char* suffix;
};

constexpr Form kForms[] = {{"jam:", ""},    {"JAM:", ""},    {"!", ""}, {"", ""},
                           {"squish:", ""}, {"Squish:", ""}, {"$", ""}, {"msg:", ""},
                           {"MSG:", ""},    {"msg:", "/"},   {"", "/"}, {"foo:", ""},
                           {"jam:", ".x"},  {"", "\xff"}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::error_code error;
  fs::remove_all(Folder(), error);
  fs::create_directories(Folder());
  Reader input(data, size);
  const uint8_t form = input.Byte();
  const uint8_t flags = input.Byte();
  const bool create = (flags & 1) != 0;
  kelbo::SetAreaOpener((flags & 2) != 0 ? kelbo::AreaOpener(OpenFromMemory) : nullptr);
  const std::string scriptBytes = input.Bytes(input.Le(2));
  Files files = WriteFiles(input);

  const Form& f = kForms[form % std::size(kForms)];
  const std::string id =
      form % 32 == 31 ? std::string() : f.prefix + (Folder() / "area").string() + f.suffix;
  kelboHandle handle = 77;
  const bool opened = kelboapiOpenMessageBaseEx(&handle, id.c_str(), create ? 1 : 0, 200) == 1;
  const int32_t status = kelboapiGetOpenStatus();
  Expect(opened == (status == KELBO_OK), "the open's result against its status");
  Expect(opened == (handle != 0), "the handle against the open's result");
  if (!opened) return 0;

  const Walk walk = WalkArea(id);
  unsigned char kind = KELBO_KIND_NONE;
  kelboapiSplitID(id.c_str(), &kind, buffer.Fresh());
  buffer.Take(buffer.Length(), false, "SplitID");
  if (kind == KELBO_KIND_MSG) {
    const std::set<int32_t> numbers = MsgNumbers(files.msgNames);
    Expect(std::equal(numbers.begin(), numbers.end(), walk.numbers.begin(), walk.numbers.end()),
           "the *.MSG numbers are not those of the file names");
  }
  Reader script(reinterpret_cast<const uint8_t*>(scriptBytes.data()), scriptBytes.size());
  Script(id, walk, files, handle).Run(script);
  return 0;
}
