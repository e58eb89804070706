// Byte sources under the readers: an area's files on disk, or bytes in memory for tests
// and fuzzing. Every read is checked against the size, so no offset or length taken from
// an area can reach outside it.
#ifndef KELBO_SOURCE_H
#define KELBO_SOURCE_H

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "common/platform_file.h"

namespace kelbo {

class Source {
 public:
  virtual ~Source() = default;
  virtual uint64_t Size() const = 0;
  // Exactly `length` bytes from `offset`, valid until the next call on this source; false
  // when they are not all there.
  virtual bool View(uint64_t offset, uint64_t length, std::string_view& out) = 0;
  // The same bytes copied into `out`.
  virtual bool Read(uint64_t offset, uint64_t length, std::string& out);
  // These bytes will be read soon: a file starts reading them from the disk now.
  virtual void WillNeed(uint64_t, uint64_t) {}
};

class MemorySource : public Source {
 public:
  explicit MemorySource(std::string bytes) : bytes_(std::move(bytes)) {}
  uint64_t Size() const override { return bytes_.size(); }
  bool View(uint64_t offset, uint64_t length, std::string_view& out) override;

 private:
  std::string bytes_;
};

using orvex::platform::AccessPattern;

// A file of an area, read-only and shared, open for the life of the area. Its size is taken
// once, at open; should the file shrink later, the bytes that went are damage like any
// other, never a fault. The bytes come from a map of the file where the system gives one
// that is safe, otherwise from positioned reads: a sequential file is read in large
// windows, so that walking its headers costs a read per window, not one per field.
class FileSource : public Source {
 public:
  FileSource(std::unique_ptr<orvex::platform::ReadOnlyFile> file, AccessPattern pattern);
  uint64_t Size() const override { return file_->Size(); }
  bool View(uint64_t offset, uint64_t length, std::string_view& out) override;
  bool Read(uint64_t offset, uint64_t length, std::string& out) override;
  void WillNeed(uint64_t offset, uint64_t length) override { file_->WillNeed(offset, length); }

 private:
  bool InWindow(uint64_t offset, uint64_t length) const {
    return offset >= windowOffset_ && length <= window_.size() &&
           offset - windowOffset_ <= window_.size() - length;
  }
  bool Fill(uint64_t offset, uint64_t length);

  std::unique_ptr<orvex::platform::ReadOnlyFile> file_;
  const char* mapped_ = nullptr;
  AccessPattern pattern_;
  std::string window_;
  uint64_t windowOffset_ = 0;
  static constexpr uint64_t kFirstWindowBytes = 16u << 10;
  uint64_t windowBytes_ = kFirstWindowBytes;  // the size of the next window: grows along a run
};

enum class FileState { Absent, Unopenable, Open };

// Opens a file of an area, telling a missing file from one that is there but unreadable.
FileState OpenFile(const std::filesystem::path& path, std::unique_ptr<Source>& source,
                   AccessPattern pattern = AccessPattern::Sequential);

// Opens a file of an area: KELBO_OK, or the area's status for a missing or unreadable file.
int32_t OpenPart(const std::filesystem::path& path, int32_t absent, int32_t unopenable,
                 std::unique_ptr<Source>& source,
                 AccessPattern pattern = AccessPattern::Sequential);
// Writes a file of a new area unless it is there already.
bool WriteNew(const std::filesystem::path& path, const std::string& bytes);
// `base` with `extension` appended, as the files of an area are named.
std::filesystem::path WithExtension(const std::filesystem::path& base, const char* extension);

// Upper bound of a message text; more than any real message, little enough to hold.
inline constexpr uint64_t kMaxTextBytes = 16u << 20;

}  // namespace kelbo

#endif  // KELBO_SOURCE_H
