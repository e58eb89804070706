// JAM areas: a base header and message headers in .jhr, an index of header offsets in .jdx,
// the texts in .jdt. Names and kludges are subfields of the header; kludges are left out of
// the text. The index CRCs and the password are not used: some tossers write them wrong.
#include "kelbo/dates.h"
#include "kelbo/readers.h"

namespace kelbo {
namespace {

constexpr uint32_t kBaseHeaderSize = 1024;
constexpr uint32_t kHeaderSize = 76;
constexpr uint32_t kIndexEntrySize = 8;
constexpr uint32_t kDeletedSlot = 0xffffffff;
constexpr uint32_t kDeletedAttribute = 0x80000000;

enum Subfield : uint16_t { SenderName = 2, ReceiverName = 3, SubjectText = 6 };

bool HasSignature(std::string_view block) {
  return block.substr(0, 4) == std::string_view("JAM\0", 4);
}

// The fields of a message header that the reader uses.
struct Header {
  uint32_t subfieldLength = 0;
  uint32_t written = 0;
  uint32_t received = 0;
  uint32_t processed = 0;
  uint32_t attributes = 0;
  uint32_t textOffset = 0;
  uint32_t textLength = 0;
};

class JamArea : public Area {
 public:
  JamArea(std::unique_ptr<Source> jhr, std::unique_ptr<Source> jdx, std::unique_ptr<Source> jdt,
          uint32_t baseNumber)
      : jhr_(std::move(jhr)),
        jdx_(std::move(jdx)),
        jdt_(std::move(jdt)),
        base_(baseNumber == 0 ? 1 : baseNumber) {
    const uint64_t slots = jdx_->Size() / kIndexEntrySize;
    const uint64_t room = base_ > INT32_MAX ? 0 : uint64_t{INT32_MAX} - base_ + 1;
    slots_ = slots < room ? slots : room;
  }

  int32_t FindFrom(int32_t number) override {
    for (uint64_t slot = number <= static_cast<int64_t>(base_) ? 0 : number - base_; slot < slots_;
         ++slot)
      if (Exists(slot)) return NumberOf(slot);
    return 0;
  }

  int32_t FindBefore(int32_t number) override {
    if (number <= static_cast<int64_t>(base_)) return 0;
    uint64_t slot = number - base_;
    if (slot > slots_) slot = slots_;
    while (slot-- > 0)
      if (Exists(slot)) return NumberOf(slot);
    return 0;
  }

  int32_t ReadHeader(int32_t number, Message& message) override;

  int32_t ReadText(int32_t, const Message& message, std::string& text) override {
    return jdt_->Read(message.textOffset, message.textLength, text) ? KELBO_OK
                                                                    : KELBO_JAM_WRONG_DATA;
  }

 private:
  int32_t NumberOf(uint64_t slot) const { return static_cast<int32_t>(base_ + slot); }

  uint32_t HeaderOffset(uint64_t slot) {
    std::string_view entry;
    if (!jdx_->View(slot * kIndexEntrySize, kIndexEntrySize, entry)) return kDeletedSlot;
    return Le32(entry, 4);
  }

  // A header that cannot be read counts as existing, so that its damage is reported.
  bool Exists(uint64_t slot) {
    const uint32_t offset = HeaderOffset(slot);
    if (offset == kDeletedSlot) return false;
    Header header;
    if (!ReadHeaderAt(offset, header)) return true;
    return (header.attributes & kDeletedAttribute) == 0;
  }

  // An offset inside the base header holds no message, although at 0 the base header's
  // own signature is found: that is where a zero-filled index entry points.
  bool ReadHeaderAt(uint32_t offset, Header& header) {
    std::string_view bytes;
    if (offset < kBaseHeaderSize || !jhr_->View(offset, kHeaderSize, bytes) || !HasSignature(bytes))
      return false;
    header = {Le32(bytes, 8),  Le32(bytes, 36), Le32(bytes, 40), Le32(bytes, 44),
              Le32(bytes, 52), Le32(bytes, 60), Le32(bytes, 64)};
    return true;
  }

  int32_t ReadSubfields(uint32_t offset, uint32_t length, Message& message);

  std::unique_ptr<Source> jhr_, jdx_, jdt_;
  uint32_t base_;
  uint64_t slots_ = 0;
};

int32_t JamArea::ReadHeader(int32_t number, Message& message) {
  message.Clear();
  if (number < static_cast<int64_t>(base_) || number - base_ >= slots_)
    return KELBO_JAM_WRONG_HEADER;
  const uint32_t offset = HeaderOffset(number - base_);
  Header header;
  if (offset == kDeletedSlot || !ReadHeaderAt(offset, header)) return KELBO_JAM_WRONG_HEADER;
  if (const int32_t status = ReadSubfields(offset + kHeaderSize, header.subfieldLength, message);
      status != KELBO_OK)
    return status;
  message.written = FromUnixSeconds(header.written);
  message.arrived = FromUnixSeconds(header.received != 0 ? header.received : header.processed);
  if (header.textLength > kMaxTextBytes || header.textOffset > jdt_->Size() ||
      header.textLength > jdt_->Size() - header.textOffset)
    return KELBO_JAM_WRONG_DATA;
  message.textOffset = header.textOffset;
  message.textLength = header.textLength;
  return KELBO_OK;
}

int32_t JamArea::ReadSubfields(uint32_t offset, uint32_t length, Message& message) {
  std::string_view fields;
  if (length > kMaxTextBytes || !jhr_->View(static_cast<uint64_t>(offset), length, fields))
    return KELBO_JAM_STREAM;
  for (size_t at = 0; at + 8 <= fields.size();) {
    const uint16_t id = Le16(fields, at);
    const uint32_t size = Le32(fields, at + 4);
    if (size > fields.size() - at - 8) return KELBO_JAM_STREAM;
    const size_t data = at + 8;
    if (id == SenderName) message.from.assign(ZeroEnded(fields, data, size));
    if (id == ReceiverName) message.to.assign(ZeroEnded(fields, data, size));
    if (id == SubjectText) message.subject.assign(ZeroEnded(fields, data, size));
    at = data + size;
  }
  return KELBO_OK;
}

std::string BaseHeader() {
  std::string header(kBaseHeaderSize, '\0');
  header.replace(0, 4, std::string("JAM\0", 4));
  header[20] = 1;  // first message number
  return header;
}

int32_t CreateJam(const std::filesystem::path& base) {
  if (!WriteNew(WithExtension(base, ".jhr"), BaseHeader())) return KELBO_JAM_CANT_CREATE_JHR;
  if (!WriteNew(WithExtension(base, ".jdx"), "")) return KELBO_JAM_CANT_CREATE_JDX;
  if (!WriteNew(WithExtension(base, ".jdt"), "")) return KELBO_JAM_CANT_CREATE_JDT;
  if (!WriteNew(WithExtension(base, ".jlr"), "")) return KELBO_JAM_CANT_CREATE_JLR;
  return KELBO_OK;
}

}  // namespace

std::unique_ptr<Area> OpenJam(std::unique_ptr<Source> jhr, std::unique_ptr<Source> jdx,
                              std::unique_ptr<Source> jdt, int32_t& status) {
  std::string header;
  if (!jhr->Read(0, kBaseHeaderSize, header) || !HasSignature(header)) {
    status = KELBO_JAM_WRONG_HEADER;
    return nullptr;
  }
  status = KELBO_OK;
  return std::make_unique<JamArea>(std::move(jhr), std::move(jdx), std::move(jdt),
                                   Le32(header, 20));
}

std::unique_ptr<Area> OpenJamFiles(const std::filesystem::path& base, bool create,
                                   int32_t& status) {
  std::unique_ptr<Source> jhr, jdx, jdt;
  // The headers and the index are walked from end to end; of the texts only some are read.
  status =
      OpenPart(WithExtension(base, ".jhr"), KELBO_JAM_ABSENT_JHR, KELBO_JAM_CANT_OPEN_JHR, jhr);
  if (status == KELBO_JAM_ABSENT_JHR && create) {
    status = CreateJam(base);
    if (status == KELBO_OK)
      status =
          OpenPart(WithExtension(base, ".jhr"), KELBO_JAM_ABSENT_JHR, KELBO_JAM_CANT_OPEN_JHR, jhr);
  }
  if (status == KELBO_OK)
    status =
        OpenPart(WithExtension(base, ".jdx"), KELBO_JAM_ABSENT_JDX, KELBO_JAM_CANT_OPEN_JDX, jdx);
  if (status == KELBO_OK)
    status = OpenPart(WithExtension(base, ".jdt"), KELBO_JAM_ABSENT_JDT, KELBO_JAM_CANT_OPEN_JDT,
                      jdt, AccessPattern::Random);
  if (status != KELBO_OK) return nullptr;
  return OpenJam(std::move(jhr), std::move(jdx), std::move(jdt), status);
}

}  // namespace kelbo
