#include "source.h"

#include <algorithm>
#include <system_error>

namespace kelbo {

bool MemorySource::Read(uint64_t offset, uint64_t length, std::string& out) {
  if (offset > bytes_.size() || length > bytes_.size() - offset) return false;
  out.assign(bytes_, static_cast<size_t>(offset), static_cast<size_t>(length));
  return true;
}

bool FileSource::Read(uint64_t offset, uint64_t length, std::string& out) {
  if (offset > size_ || length > size_ - offset) return false;
  out.resize(static_cast<size_t>(length));
  stream_.clear();
  stream_.seekg(static_cast<std::streamoff>(offset));
  stream_.read(out.data(), static_cast<std::streamsize>(length));
  return stream_.gcount() == static_cast<std::streamsize>(length);
}

std::unique_ptr<FileSource> FileSource::Open(const std::filesystem::path& path) {
  auto source = std::make_unique<FileSource>();
  source->stream_.open(path, std::ios::binary | std::ios::in);
  if (!source->stream_) return nullptr;
  source->stream_.seekg(0, std::ios::end);
  const std::streamoff end = source->stream_.tellg();
  if (end < 0) return nullptr;
  source->size_ = static_cast<uint64_t>(end);
  return source;
}

FileState OpenFile(const std::filesystem::path& path, std::unique_ptr<Source>& source) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) return FileState::Absent;
  if (!std::filesystem::is_regular_file(status)) return FileState::Unopenable;
  auto file = FileSource::Open(path);
  if (!file) return FileState::Unopenable;
  source = std::move(file);
  return FileState::Open;
}

int32_t OpenPart(const std::filesystem::path& path, int32_t absent, int32_t unopenable,
                 std::unique_ptr<Source>& source) {
  switch (OpenFile(path, source)) {
    case FileState::Absent:
      return absent;
    case FileState::Unopenable:
      return unopenable;
    case FileState::Open:
      return 0;
  }
  return unopenable;
}

bool WriteNew(const std::filesystem::path& path, const std::string& bytes) {
  std::error_code error;
  if (std::filesystem::exists(path, error)) return true;
  std::ofstream file(path, std::ios::binary | std::ios::out);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file.flush());
}

std::filesystem::path WithExtension(const std::filesystem::path& base, const char* extension) {
  std::filesystem::path path = base;
  path += extension;
  return path;
}

uint16_t Le16(const std::string& bytes, size_t offset) {
  if (offset > bytes.size() || bytes.size() - offset < 2) return 0;
  const auto byte = [&](size_t i) {
    return static_cast<uint16_t>(static_cast<unsigned char>(bytes[offset + i]));
  };
  return static_cast<uint16_t>(byte(0) | (byte(1) << 8));
}

uint32_t Le32(const std::string& bytes, size_t offset) {
  if (offset > bytes.size() || bytes.size() - offset < 4) return 0;
  uint32_t value = 0;
  for (size_t i = 4; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
  return value;
}

std::string ZeroEnded(const std::string& bytes, size_t offset, size_t size, size_t limit) {
  const size_t end = std::min({bytes.size(), offset + size, offset + limit});
  std::string text;
  for (size_t i = offset; i < end && bytes[i] != '\0'; ++i) text += bytes[i];
  return text;
}

}  // namespace kelbo
