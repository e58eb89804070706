// On-disk records of the three area kinds, read and written field by field as little-endian
// bytes: no packed struct is ever laid over a buffer. Each record kind has a struct of named
// fields and one function, `Fields`, that lists them in order with their offset and size;
// from that one list a record is decoded (the readers), encoded (a new area's base header,
// the tests' builders) and checked at compile time to cover its bytes without a gap or an
// overlap.
//
//   template <class F> constexpr void Fields(F& field, Record& r) {
//     field(0, 4, r.id);    // what the field means
//     field(4, 2);          // reserved: skipped when read, zero in a new record
//     field(6, 36, r.name); // a fixed-size text, seen as a view of its bytes
//   }
#ifndef KELBO_LAYOUT_H
#define KELBO_LAYOUT_H

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace kelbo {

// Little-endian fields of a block already read; 0 where the block is too short.
constexpr uint16_t Le16(std::string_view bytes, size_t offset) {
  if (offset > bytes.size() || bytes.size() - offset < 2) return 0;
  // One load where the machine's order is the file's: every header of an area is decoded.
  if constexpr (std::endian::native == std::endian::little) {
    if (!std::is_constant_evaluated()) {
      uint16_t value;
      std::memcpy(&value, bytes.data() + offset, sizeof value);
      return value;
    }
  }
  const auto byte = [&](size_t i) {
    return static_cast<uint16_t>(static_cast<unsigned char>(bytes[offset + i]));
  };
  return static_cast<uint16_t>(byte(0) | (byte(1) << 8));
}
constexpr uint32_t Le32(std::string_view bytes, size_t offset) {
  if (offset > bytes.size() || bytes.size() - offset < 4) return 0;
  if constexpr (std::endian::native == std::endian::little) {
    if (!std::is_constant_evaluated()) {
      uint32_t value;
      std::memcpy(&value, bytes.data() + offset, sizeof value);
      return value;
    }
  }
  uint32_t value = 0;
  for (size_t i = 4; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
  return value;
}

// Little-endian fields written over bytes already there; past the end they throw, as that
// is the caller's fault.
inline void Put16(std::string& bytes, size_t offset, uint16_t value) {
  if (offset > bytes.size() || bytes.size() - offset < 2) throw std::out_of_range("Put16");
  bytes[offset] = static_cast<char>(value & 0xff);
  bytes[offset + 1] = static_cast<char>(value >> 8);
}
inline void Put32(std::string& bytes, size_t offset, uint32_t value) {
  if (offset > bytes.size() || bytes.size() - offset < 4) throw std::out_of_range("Put32");
  for (size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

// A text field's bytes up to its first zero.
constexpr std::string_view UpToZero(std::string_view field) {
  return field.substr(0, field.find('\0'));
}
// The bytes of a name field at `offset` up to its first zero, at most `limit` of them.
constexpr std::string_view ZeroEnded(std::string_view bytes, size_t offset, size_t size,
                                     size_t limit = 255) {
  if (offset >= bytes.size()) return {};
  return UpToZero(bytes.substr(offset, size < limit ? size : limit));
}

namespace layout {

// Fills a record from its bytes; fields past the end of a short block read as zero or empty.
struct Decoder {
  std::string_view bytes;
  constexpr void operator()(size_t at, size_t, uint16_t& value) const { value = Le16(bytes, at); }
  constexpr void operator()(size_t at, size_t, uint32_t& value) const { value = Le32(bytes, at); }
  constexpr void operator()(size_t at, size_t size, std::string_view& text) const {
    text = at < bytes.size() ? bytes.substr(at, size) : std::string_view();
  }
  constexpr void operator()(size_t, size_t) const {}
};

// Writes a record's fields over bytes already there (EncodeAt checks that they are);
// reserved bytes stay as they are. A text longer than its field is cut to the field, a
// shorter one padded with zeros.
struct Encoder {
  std::string& bytes;
  size_t base;
  void operator()(size_t at, size_t, uint16_t value) const { Put16(bytes, base + at, value); }
  void operator()(size_t at, size_t, uint32_t value) const { Put32(bytes, base + at, value); }
  void operator()(size_t at, size_t size, std::string_view text) const {
    char* field = bytes.data() + base + at;
    const size_t length = text.size() < size ? text.size() : size;
    // The text may be a view of these very bytes; an empty one may have no bytes at all.
    if (length > 0) std::memmove(field, text.data(), length);
    std::memset(field + length, 0, size - length);
  }
  void operator()(size_t, size_t) const {}
};

// Whether the fields follow each other from offset 0 to `size`, each number as wide as its
// field says.
class Coverage {
 public:
  constexpr void operator()(size_t at, size_t size, const uint16_t&) { Next(at, size, 2); }
  constexpr void operator()(size_t at, size_t size, const uint32_t&) { Next(at, size, 4); }
  constexpr void operator()(size_t at, size_t size, const std::string_view&) {
    Next(at, size, size);
  }
  constexpr void operator()(size_t at, size_t size) { Next(at, size, size); }
  constexpr bool Covers(size_t size) const { return sound_ && end_ == size; }

 private:
  constexpr void Next(size_t at, size_t size, size_t width) {
    sound_ = sound_ && at == end_ && size == width && size > 0;
    end_ = at + size;
  }
  size_t end_ = 0;
  bool sound_ = true;
};

}  // namespace layout

// For a static_assert beside each record's `Fields`.
template <class Record>
constexpr bool CoversRecord() {
  Record record{};
  layout::Coverage coverage;
  Fields(coverage, record);
  return coverage.Covers(Record::kSize);
}

// A record from the first Record::kSize bytes of `bytes`; its texts are views of them.
template <class Record>
constexpr Record Decode(std::string_view bytes) {
  Record record{};
  layout::Decoder decoder{bytes};
  Fields(decoder, record);
  return record;
}

// Writes `record` over the bytes from `offset`; they must be there.
template <class Record>
void EncodeAt(Record record, std::string& bytes, size_t offset) {
  if (offset > bytes.size() || bytes.size() - offset < Record::kSize)
    throw std::out_of_range("record past the end of its file");
  layout::Encoder encoder{bytes, offset};
  Fields(encoder, record);
}

// A record as its Record::kSize bytes, reserved bytes zero.
template <class Record>
std::string Encode(const Record& record) {
  std::string bytes(Record::kSize, '\0');
  EncodeAt(record, bytes, 0);
  return bytes;
}

// The record at `offset` decoded, changed by `edit` and written back in its place.
template <class Record, class Edit>
void EditAt(std::string& bytes, size_t offset, Edit edit) {
  if (offset > bytes.size()) throw std::out_of_range("record past the end of its file");
  Record record = Decode<Record>(std::string_view(bytes).substr(offset));
  edit(record);
  EncodeAt(record, bytes, offset);
}

}  // namespace kelbo

#endif  // KELBO_LAYOUT_H
