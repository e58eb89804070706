#include "viewer/core/settings_file.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "common/file_read.h"
#include "common/platform.h"
#include "common/text.h"
#include "viewer/core/codepage.h"

namespace orvex::viewer::core {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBlanks = " \t";

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

// The file as lines. Any line end counts here: the file is ours, and hand editors write LF.
std::vector<std::string> ProfileLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(line));
      line.clear();
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

// A name in brackets; a "[" without its "]" is an ordinary line of the section it is in.
bool IsSectionLine(std::string_view line, std::string_view& name) {
  const std::string_view text = TrimBlanks(line);
  if (text.empty() || text.front() != '[') return false;
  const std::size_t close = text.find(']');
  if (close == std::string_view::npos) return false;
  name = TrimBlanks(text.substr(1, close - 1));
  return true;
}

// For a line that is not a section line.
bool IsEntryLine(std::string_view line, std::string_view& key, std::string_view& value) {
  const std::string_view text = TrimBlanks(line);
  if (text.empty() || text.front() == ';') return false;
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return false;
  key = TrimBlanks(text.substr(0, equals));
  value = text.substr(equals + 1);
  return true;
}

// Where a section and a key stand: the first section of that name, and in it the first
// line of that key. Names are compared without their outer blanks, on both sides.
struct TPlace {
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t Section = kNone;  // index of the section line
  std::size_t End = kNone;      // one past its last line that is not blank
  std::size_t Key = kNone;      // index of the key's line
  std::string KeyName;          // the key as the file spells it
  std::string Value;            // the raw text after "="
};

TPlace Locate(const std::vector<std::string>& lines, std::string_view section,
              std::string_view key) {
  section = TrimBlanks(section);
  key = TrimBlanks(key);
  TPlace place;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view name, entryKey, value;
    if (IsSectionLine(lines[i], name)) {
      if (place.Section != TPlace::kNone) break;
      if (SameText1251(name, section)) {
        place.Section = i;
        place.End = i + 1;
      }
      continue;
    }
    if (place.Section == TPlace::kNone) continue;
    if (!TrimBlanks(lines[i]).empty()) place.End = i + 1;
    if (place.Key == TPlace::kNone && IsEntryLine(lines[i], entryKey, value) &&
        SameText1251(entryKey, key)) {
      place.Key = i;
      place.KeyName = entryKey;
      place.Value = value;
    }
  }
  return place;
}

std::string Unquoted(std::string_view raw) {
  std::string_view value = TrimBlanks(raw);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value.substr(0, kMaxSettingsValue));
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Hexadecimal digits up to the end as a 32-bit pattern ("FFFFFFFF" is -1); leading
// zeros do not count against the eight digits.
bool HexBits(std::string_view digits, std::uint32_t& bits) {
  if (digits.empty()) return false;
  std::uint64_t value = 0;
  for (const char c : digits) {
    const int d = HexValue(c);
    if (d < 0) return false;
    value = value * 16 + static_cast<unsigned>(d);
    if (value > 0xFFFFFFFFu) return false;
  }
  bits = static_cast<std::uint32_t>(value);
  return true;
}

// Decimal digits up to the end, signed, within 32 bits: -2147483648 is the lowest.
bool DecimalValue(std::string_view digits, bool negative, std::int32_t& value) {
  if (digits.empty()) return false;
  const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
  std::uint64_t magnitude = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return false;
    magnitude = magnitude * 10 + static_cast<unsigned>(c - '0');
    if (magnitude > limit) return false;
  }
  value = static_cast<std::int32_t>(negative ? 0u - static_cast<std::uint32_t>(magnitude)
                                             : static_cast<std::uint32_t>(magnitude));
  return true;
}

// An integer value: "0x"/"0X" and hexadecimal digits, or blanks, an optional sign and
// then "$" and hexadecimal digits or decimal digits.
bool ProfileInteger(std::string_view text, std::int32_t& value) {
  std::uint32_t bits = 0;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    if (!HexBits(text.substr(2), bits)) return false;
    value = static_cast<std::int32_t>(bits);
    return true;
  }
  const std::size_t start = text.find_first_not_of(kBlanks);
  if (start == std::string_view::npos) return false;
  text.remove_prefix(start);
  bool negative = false;
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text.front() != '$') return DecimalValue(text, negative, value);
  if (!HexBits(text.substr(1), bits)) return false;
  value = static_cast<std::int32_t>(negative ? 0u - bits : bits);
  return true;
}

// The counterpart of the read-only attribute: the owner may not write. Checked by the
// mode, not by trying, so that it holds for a superuser too.
bool IsReadOnly(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (error || !fs::exists(status)) return false;
  return (status.permissions() & fs::perms::owner_write) == fs::perms::none;
}

// A line break inside a value would start a new line of the file.
std::string OneLine(std::string value) {
  for (char& c : value) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return value;
}

// The file's text with the key set to `value`.
std::string WithValue(std::string_view bytes, const std::string& section, const std::string& key,
                      const std::string& value) {
  std::vector<std::string> lines = ProfileLines(bytes);
  const TPlace place = Locate(lines, section, key);
  const std::string entry = std::string(TrimBlanks(key)) + "=" + OneLine(value);
  if (place.Key != TPlace::kNone) {
    lines[place.Key] = place.KeyName + "=" + OneLine(value);
  } else if (place.Section != TPlace::kNone) {
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(place.End), entry);
  } else {
    lines.push_back("[" + std::string(TrimBlanks(section)) + "]");
    lines.push_back(entry);
  }
  std::string content;
  for (const std::string& line : lines) content += line + "\r\n";
  return content;
}

// Where a chain of symbolic links ends: the file a write must replace, so that the links
// stay links. False for a loop or a link that cannot be read.
bool LinkTarget(const std::string& name, fs::path& target) {
  constexpr int kMaxLinks = 40;
  target = Utf8Path(name);
  for (int link = 0; link < kMaxLinks; ++link) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(target, error))) return true;
    const fs::path next = fs::read_symlink(target, error);
    if (error) return false;
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return false;
}

// The file a replacement of `path` is first written to.
std::string TempBeside(const fs::path& path) {
  return (path.parent_path() /
          ("." + path.filename().string() + "." + IntToStr(platform::ProcessId()) + ".tmp"))
      .string();
}

// Writes `content` beside the file, on disk, then renames it over the file.
bool ReplaceFile(const fs::path& path, const std::string& content) {
  const std::string temp = TempBeside(path);
  platform::CreateResult created = platform::CreateNewFile(temp, content);
  if (created == platform::CreateResult::Exists) {
    // Left behind by an earlier process of the same id that did not finish.
    platform::RemoveFile(temp);
    created = platform::CreateNewFile(temp, content);
  }
  if (created != platform::CreateResult::Created) return false;
  std::error_code error;
  if (platform::Exists(path.string())) {
    fs::permissions(Utf8Path(temp), fs::status(path, error).permissions(), error);
  }
  fs::rename(Utf8Path(temp), path, error);
  if (error) platform::RemoveFile(temp);
  return !error;
}

// Whether a replacement of the file would be let through, found without writing it: not
// read-only, and a file can be made where its replacement is made first.
bool CanReplace(const std::string& fullPath) {
  if (IsReadOnly(fullPath)) return false;
  fs::path target;
  if (!LinkTarget(fullPath, target)) return false;
  const std::string temp = TempBeside(target);
  platform::CreateResult created = platform::CreateNewFileUnflushed(temp, "");
  if (created == platform::CreateResult::Exists) {
    platform::RemoveFile(temp);
    created = platform::CreateNewFileUnflushed(temp, "");
  }
  if (created != platform::CreateResult::Created) return false;
  platform::RemoveFile(temp);
  return true;
}

}  // namespace

// The file as an action holds it: its lines cut at each section line, with the places of
// sections and keys looked up by name, so that a load of thousands of watch flags costs no
// walk over the file per key. It answers as the walk over the lines above does.
class TSettingsFile::TBatch {
 public:
  ReadResult Read = ReadResult::CannotOpen;
  std::string Bytes;  // as read
  bool Written = false;
  std::optional<bool> Writable;  // found at the first write
  int Depth = 0;
  // The text to commit in place of the blocks', left by a load made ahead.
  std::optional<std::string> Replacement;

  // The lines are cut and looked up at the first read or write, not when the file is read:
  // an action taken over from a load made ahead only compares and commits.
  void Parse() const {
    if (Parsed_) return;
    Parsed_ = true;
    Blocks_.assign(1, TBlock{});  // the lines before any section
    for (std::string& line : ProfileLines(Bytes)) {
      std::string_view name;
      if (IsSectionLine(line, name)) {
        const std::string folded = LowerCase1251(name);
        Sections_.emplace(folded, Blocks_.size());  // the first of a name counts
        Blocks_.push_back(TBlock{});
        Blocks_.back().Lines.push_back(std::move(line));
        Blocks_.back().End = 1;
        continue;
      }
      TBlock& block = Blocks_.back();
      std::string_view key, value;
      if (Blocks_.size() > 1 && IsEntryLine(line, key, value)) {
        block.Keys.emplace(LowerCase1251(key), block.Lines.size());
      }
      const bool blank = TrimBlanks(line).empty();
      block.Lines.push_back(std::move(line));
      if (!blank) block.End = block.Lines.size();
    }
  }

  // The raw text after "=" of the key, or none.
  std::optional<std::string_view> Value(std::string_view section, std::string_view key) const {
    const TBlock* block = Find(section);
    if (block == nullptr) return std::nullopt;
    const auto found = block->Keys.find(LowerCase1251(TrimBlanks(key)));
    if (found == block->Keys.end()) return std::nullopt;
    std::string_view name, value;
    IsEntryLine(block->Lines[found->second], name, value);
    return value;
  }

  void Set(const std::string& section, const std::string& key, const std::string& value) {
    Parse();
    const std::string keyName(TrimBlanks(key));
    TBlock* block = Find(section);
    if (block == nullptr) {
      Sections_.emplace(LowerCase1251(TrimBlanks(section)), Blocks_.size());
      Blocks_.push_back(TBlock{});
      block = &Blocks_.back();
      block->Lines.push_back("[" + std::string(TrimBlanks(section)) + "]");
      block->End = 1;
    }
    const std::string folded = LowerCase1251(keyName);
    const auto found = block->Keys.find(folded);
    if (found != block->Keys.end()) {
      std::string& line = block->Lines[found->second];
      std::string_view name, old;
      IsEntryLine(line, name, old);
      line = std::string(name) + "=" + OneLine(value);
      return;
    }
    // After the section's last line that is not blank; the keys before it stay where they are.
    block->Lines.insert(block->Lines.begin() + static_cast<std::ptrdiff_t>(block->End),
                        keyName + "=" + OneLine(value));
    block->Keys.emplace(folded, block->End);
    ++block->End;
  }

  std::string Text() const {
    Parse();
    std::string content;
    for (const TBlock& block : Blocks_) {
      for (const std::string& line : block.Lines) content += line + "\r\n";
    }
    return content;
  }

 private:
  struct TBlock {
    std::vector<std::string> Lines;                     // from its section line on
    std::unordered_map<std::string, std::size_t> Keys;  // the first line of each key, folded
    std::size_t End = 0;                                // one past its last line that is not blank
  };

  TBlock* Find(std::string_view section) {
    Parse();
    const auto found = Sections_.find(LowerCase1251(TrimBlanks(section)));
    return found == Sections_.end() ? nullptr : &Blocks_[found->second];
  }
  const TBlock* Find(std::string_view section) const {
    return const_cast<TBatch*>(this)->Find(section);
  }

  mutable bool Parsed_ = false;
  mutable std::vector<TBlock> Blocks_{1};
  // The first block of each name.
  mutable std::unordered_map<std::string, std::size_t> Sections_;
};

TSettingsFile::TSettingsFile(const std::string& path) : Path_(platform::FullPath(path)) {}

std::string TSettingsFile::ReadString(const std::string& section, const std::string& key,
                                      const std::string& def) const {
  if (const TBatch* batch = Batch()) {
    const std::optional<std::string_view> raw = batch->Value(section, key);
    return raw ? Unquoted(*raw) : def;
  }
  std::string bytes;
  if (ReadWholeFile(Path_, bytes) != ReadResult::Read) return def;
  const TPlace place = Locate(ProfileLines(bytes), section, key);
  return place.Key == TPlace::kNone ? def : Unquoted(place.Value);
}

std::int32_t TSettingsFile::ReadInteger(const std::string& section, const std::string& key,
                                        std::int32_t def) const {
  const std::string text = ReadString(section, key, std::string());
  std::int32_t value = 0;
  return ProfileInteger(text, value) ? value : def;
}

bool TSettingsFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void TSettingsFile::WriteString(const std::string& section, const std::string& key,
                                const std::string& value) {
  if (TBatch* batch = Batch()) {
    CheckWritable(*batch);
    batch->Set(section, key, value);
    batch->Written = true;
    return;
  }
  const TSettingsWriteError refused("Unable to write to " + Path_);
  std::string bytes;
  const ReadResult read = ReadWholeFile(Path_, bytes);
  // A file we cannot read through would lose its other entries if written anew.
  if (read != ReadResult::Read && platform::Exists(Path_)) throw refused;
  WriteWholeProfile(Path_, WithValue(bytes, section, key, value));
}

void TSettingsFile::CheckWritable(TBatch& batch) const {
  if (!batch.Writable) {
    // A file we cannot read through would lose its other entries if written anew.
    const bool unread = batch.Read != ReadResult::Read && platform::Exists(Path_);
    batch.Writable = !unread && CanReplace(Path_);
  }
  if (!*batch.Writable) throw TSettingsWriteError("Unable to write to " + Path_);
}

TSettingsAction::TSettingsAction(const TSettingsFile& file) : File_(file), Outer_(!file.Batch_) {
  if (Outer_) {
    auto batch = std::make_shared<TSettingsFile::TBatch>();
    batch->Read = ReadWholeFile(file.Path_, batch->Bytes);
    if (batch->Read != ReadResult::Read) batch->Bytes.clear();
    file.Batch_ = std::move(batch);
  }
  ++file.Batch_->Depth;
}

TSettingsAction::~TSettingsAction() {
  if (--File_.Batch_->Depth == 0) File_.Batch_.reset();
}

void TSettingsAction::Commit() {
  if (!Outer_) return;
  TSettingsFile::TBatch& batch = *File_.Batch_;
  if (!batch.Written) return;
  batch.Written = false;
  std::string content = batch.Replacement ? std::move(*batch.Replacement) : batch.Text();
  batch.Replacement.reset();
  // The same text again need not be written: the file is already what the writes make it.
  if (batch.Read == ReadResult::Read && content == batch.Bytes) return;
  WriteWholeProfile(File_.Path_, content);
  batch.Bytes = std::move(content);
  batch.Read = ReadResult::Read;
}

const std::string& TSettingsAction::ReadBytes() const {
  return File_.Batch_->Bytes;
}

ReadResult TSettingsAction::Read() const {
  return File_.Batch_->Read;
}

void TSettingsAction::AssumeWritable() {
  File_.Batch_->Writable = true;
}

bool TSettingsAction::Written() const {
  return File_.Batch_->Written;
}

std::string TSettingsAction::Text() const {
  return File_.Batch_->Text();
}

void TSettingsAction::CheckWritable() {
  File_.CheckWritable(*File_.Batch_);
}

void TSettingsAction::Replace(std::string text) {
  File_.Batch_->Replacement = std::move(text);
  File_.Batch_->Written = true;
}

void TSettingsFile::WriteInteger(const std::string& section, const std::string& key,
                                 std::int32_t value) {
  WriteString(section, key, IntToStr(value));
}

void TSettingsFile::WriteBool(const std::string& section, const std::string& key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

std::vector<TProfileSection> ParseProfile(std::string_view bytes) {
  std::vector<TProfileSection> sections;
  for (const std::string& line : ProfileLines(bytes)) {
    std::string_view name, key, value;
    if (IsSectionLine(line, name)) {
      sections.push_back(TProfileSection{std::string(name), {}});
    } else if (!sections.empty() && IsEntryLine(line, key, value)) {
      sections.back().Entries.push_back(TProfileEntry{std::string(key), Unquoted(value)});
    }
  }
  return sections;
}

std::string ProfileText(const std::vector<TProfileSection>& sections) {
  std::string content;
  for (const TProfileSection& section : sections) {
    content += "[" + OneLine(section.Name) + "]\r\n";
    for (const TProfileEntry& entry : section.Entries) {
      // Quoted where a read would take off blanks or quotes of the value's own.
      const std::string value = OneLine(entry.Value);
      const bool quoted = !value.empty() && (TrimBlanks(value) != value || value.front() == '"' ||
                                             value.front() == '\'');
      content += OneLine(entry.Key) + "=" + (quoted ? "\"" + value + "\"" : value) + "\r\n";
    }
  }
  return content;
}

void WriteWholeProfile(const std::string& fullPath, const std::string& content) {
  const TSettingsWriteError refused("Unable to write to " + fullPath);
  if (IsReadOnly(Utf8Path(fullPath))) throw refused;
  fs::path target;
  if (!LinkTarget(fullPath, target) || !ReplaceFile(target, content)) throw refused;
}

}  // namespace orvex::viewer::core
