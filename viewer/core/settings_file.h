// orvexv.ini: a private-profile file of our own making, in 1251.
//
// Outside an action every read parses the file as it is on disk at that moment and every
// write rewrites it before returning. Inside an action (TSettingsAction) the file is read
// once when the action opens, reads and writes go to that copy, and the result is written
// once when it commits: a change made by hand while the viewer runs is seen at the next
// action. Sections and keys are compared without regard to case (1251 letters included);
// values are read without surrounding blanks and one pair of enclosing quotes.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_read.h"

namespace orvex::viewer::core {

// A write the system refused. what() is "Unable to write to <full path>".
class TSettingsWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Longest string value a read gives; the rest is cut.
inline constexpr std::size_t kMaxSettingsValue = 1023;

class TSettingsFile {
 public:
  // `path` is made a full path against the current directory once, here.
  explicit TSettingsFile(const std::string& path);

  const std::string& Path() const { return Path_; }

  // Section, key and texts are 1251. An absent file, section or key gives the default.
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& def) const;
  // Decimal with an optional sign, "$" hexadecimal, or "0x"/"0X" hexadecimal; anything
  // else, an empty value and a number beyond 32 bits give the default.
  std::int32_t ReadInteger(const std::string& section, const std::string& key,
                           std::int32_t def) const;
  // An integer, true when not 0; the default reads as 1 or 0.
  bool ReadBool(const std::string& section, const std::string& key, bool def) const;

  // Replaces the key's line in place, or adds it at the end of its section, adding the
  // section at the end of the file and creating the file as needed. The new contents go
  // to a file beside the old one that is then renamed over it, so the old file stays
  // whole whatever fails; a symbolic link stays a link and its target is replaced. A
  // read-only file refuses the write even in a writable directory. Throws
  // TSettingsWriteError.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, std::int32_t value);
  // Written as "1" or "0".
  void WriteBool(const std::string& section, const std::string& key, bool value);

 private:
  friend class TSettingsAction;
  class TBatch;

  // The lines an action works on: read from the file when the action opened.
  TBatch* Batch() const { return Batch_.get(); }
  void CheckWritable(TBatch& batch) const;

  std::string Path_;
  // The open action's copy; reads of a const file open actions too.
  mutable std::shared_ptr<TBatch> Batch_;
};

// The reads and writes of one user action over one read of the file, written at once at
// its end. The first write checks that the file can be replaced and throws as a write
// would, so that a refusal comes where it always came; the commit then writes the new
// text (when it differs from what was read) beside the file and renames it over it, as
// one write does. An action opened inside another joins it: the outer one commits. One
// that ends without Commit leaves the file as it was.
class TSettingsAction {
 public:
  explicit TSettingsAction(const TSettingsFile& file);
  ~TSettingsAction();
  TSettingsAction(const TSettingsAction&) = delete;
  TSettingsAction& operator=(const TSettingsAction&) = delete;

  // Throws TSettingsWriteError; the file then stays as it was.
  void Commit();

  // For a load made ahead over one action and taken over by another (LoadControlAhead):
  // the bytes this action read and how the read went; its writes let through without the
  // check (the taker checks); whether it wrote, and the file's text after its writes; the
  // first write's check made now (throws as that write would); the text a load made ahead
  // left, to be committed here as if its writes were made here.
  const std::string& ReadBytes() const;
  ReadResult Read() const;
  void AssumeWritable();
  bool Written() const;
  std::string Text() const;
  void CheckWritable();
  void Replace(std::string text);

 private:
  const TSettingsFile& File_;
  bool Outer_;
};

// The same rules for a file that is read and written as a whole (reminders.ini): every
// section in file order, each with its entries in file order, names and values as a read
// above gives them.
struct TProfileEntry {
  std::string Key;
  std::string Value;
};
struct TProfileSection {
  std::string Name;
  std::vector<TProfileEntry> Entries;
};
std::vector<TProfileSection> ParseProfile(std::string_view bytes);
// The sections as file text, CR LF after each line.
std::string ProfileText(const std::vector<TProfileSection>& sections);
// Replaces the whole file at `fullPath` with `content` as WriteString replaces it.
// Throws TSettingsWriteError.
void WriteWholeProfile(const std::string& fullPath, const std::string& content);

}  // namespace orvex::viewer::core
