// Byte sources under the readers: an area's files on disk, or bytes in memory for tests
// and fuzzing. Every read is checked against the size, so no offset or length taken from
// an area can reach outside it.
#ifndef KELBO_SOURCE_H
#define KELBO_SOURCE_H

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace kelbo {

class Source {
 public:
  virtual ~Source() = default;
  virtual uint64_t Size() const = 0;
  // Exactly `length` bytes from `offset` into `out`; false when they are not all there.
  virtual bool Read(uint64_t offset, uint64_t length, std::string& out) = 0;
};

class MemorySource : public Source {
 public:
  explicit MemorySource(std::string bytes) : bytes_(std::move(bytes)) {}
  uint64_t Size() const override { return bytes_.size(); }
  bool Read(uint64_t offset, uint64_t length, std::string& out) override;

 private:
  std::string bytes_;
};

// Read-only and shared: the file stays open for the life of the area, its size taken once.
class FileSource : public Source {
 public:
  uint64_t Size() const override { return size_; }
  bool Read(uint64_t offset, uint64_t length, std::string& out) override;
  static std::unique_ptr<FileSource> Open(const std::filesystem::path& path);

 private:
  std::ifstream stream_;
  uint64_t size_ = 0;
};

enum class FileState { Absent, Unopenable, Open };

// Opens a file of an area, telling a missing file from one that is there but unreadable.
FileState OpenFile(const std::filesystem::path& path, std::unique_ptr<Source>& source);

// Opens a file of an area: KELBO_OK, or the area's status for a missing or unreadable file.
int32_t OpenPart(const std::filesystem::path& path, int32_t absent, int32_t unopenable,
                 std::unique_ptr<Source>& source);
// Writes a file of a new area unless it is there already.
bool WriteNew(const std::filesystem::path& path, const std::string& bytes);
// `base` with `extension` appended, as the files of an area are named.
std::filesystem::path WithExtension(const std::filesystem::path& base, const char* extension);

// Little-endian fields of a block already read.
uint16_t Le16(const std::string& bytes, size_t offset);
uint32_t Le32(const std::string& bytes, size_t offset);
// The bytes of a fixed-size name field up to its first zero, at most `limit` of them.
std::string ZeroEnded(const std::string& bytes, size_t offset, size_t size, size_t limit = 255);

// Upper bound of a message text; more than any real message, little enough to hold.
inline constexpr uint64_t kMaxTextBytes = 16u << 20;

}  // namespace kelbo

#endif  // KELBO_SOURCE_H
