// JAM areas, their records in jam_layout.h. Names and kludges are subfields of the header;
// kludges are left out of the text. The index CRCs and the password are not used: some
// tossers write them wrong.
#include <algorithm>

#include "kelbo/dates.h"
#include "kelbo/jam_layout.h"
#include "kelbo/readers.h"

namespace kelbo {
namespace {

using jam::BaseHeader;
using jam::IndexEntry;
using jam::MessageHeader;
using jam::SubfieldHeader;

class JamArea : public Area {
 public:
  JamArea(std::unique_ptr<Source> jhr, std::unique_ptr<Source> jdx, std::unique_ptr<Source> jdt,
          uint32_t baseNumber)
      : jhr_(std::move(jhr)),
        jdx_(std::move(jdx)),
        jdt_(std::move(jdt)),
        base_(baseNumber == 0 ? 1 : baseNumber) {
    const uint64_t slots = jdx_->Size() / IndexEntry::kSize;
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

  void WillReadText(const Message& message) override {
    announced_ = true;
    jdt_->WillNeed(message.textOffset, message.textLength);
  }

  int32_t ReadText(int32_t, const Message& message, std::string& text) override {
    if (!announced_) TextsAhead(message.textOffset, message.textLength);
    readUpTo_ = std::max(readUpTo_, message.textOffset + message.textLength);
    return jdt_->Read(message.textOffset, message.textLength, text) ? KELBO_OK
                                                                    : KELBO_JAM_WRONG_DATA;
  }

 private:
  int32_t NumberOf(uint64_t slot) const { return static_cast<int32_t>(base_ + slot); }

  uint32_t HeaderOffset(uint64_t slot) {
    std::string_view entry;
    if (!jdx_->View(slot * IndexEntry::kSize, IndexEntry::kSize, entry)) return jam::kNoHeader;
    return Decode<IndexEntry>(entry).headerOffset;
  }

  // A header that cannot be read counts as existing, so that its damage is reported.
  bool Exists(uint64_t slot) {
    const uint32_t offset = HeaderOffset(slot);
    if (offset == jam::kNoHeader) return false;
    MessageHeader header;
    if (!ReadHeaderAt(offset, header)) return true;
    return (header.attributes & jam::kDeletedAttribute) == 0;
  }

  // An offset inside the base header holds no message, although at 0 the base header's
  // own signature is found: that is where a zero-filled index entry points.
  // A walk asks for each header twice (does it exist, then open it): the last one decoded
  // is kept.
  bool ReadHeaderAt(uint32_t offset, MessageHeader& header) {
    if (offset == decodedAt_) {
      header = decoded_;
      return header.signature == jam::kSignature;
    }
    std::string_view bytes;
    if (offset < BaseHeader::kSize || !jhr_->View(offset, MessageHeader::kSize, bytes))
      return false;
    header = Decode<MessageHeader>(bytes);
    decoded_ = header;
    decodedAt_ = offset;
    return header.signature == jam::kSignature;
  }

  int32_t ReadSubfields(uint64_t offset, uint32_t length, Message& message);
  void TextsAhead(uint64_t offset, uint64_t length);

  std::unique_ptr<Source> jhr_, jdx_, jdt_;
  uint32_t base_;
  uint64_t slots_ = 0;
  MessageHeader decoded_;
  uint32_t decodedAt_ = jam::kNoHeader;  // where decoded_ was read; no header lies there
  uint64_t askedUpTo_ = 0;               // the text file is asked for up to here
  uint64_t readUpTo_ = 0;                // the end of the furthest text read
  bool announced_ = false;               // the caller tells which texts it will read
};

// How far ahead of the walk the text file is asked for.
constexpr uint64_t kTextsAhead = 2u << 20;

// The texts are read one by one where the caller wants them, with the system's read-ahead
// off (most texts are never read). A walk meets the texts in the order they lie in the file,
// so while the caller reads texts the bytes just ahead are asked for before they are
// wanted: a cold walk then reads that stretch of the text file in order and in large
// requests, in the background, the texts that nobody wants among them. Where no text has
// been read for a stretch the asking stops, so that a walk that wants few texts of a large
// file reads at most a stretch beyond each.
void JamArea::TextsAhead(uint64_t offset, uint64_t length) {
  constexpr uint64_t kAhead = kTextsAhead;
  const uint64_t end = offset + length;
  if (end + kAhead / 2 <= askedUpTo_) return;
  const uint64_t from = offset > askedUpTo_ ? offset : askedUpTo_;
  const uint64_t to = std::min(jdt_->Size(), end + kAhead);
  if (to > from) jdt_->WillNeed(from, to - from);
  askedUpTo_ = to;
}

int32_t JamArea::ReadHeader(int32_t number, Message& message) {
  message.Clear();
  if (number < static_cast<int64_t>(base_) || number - base_ >= slots_)
    return KELBO_JAM_WRONG_HEADER;
  const uint32_t offset = HeaderOffset(number - base_);
  MessageHeader header;
  if (offset == jam::kNoHeader || !ReadHeaderAt(offset, header)) return KELBO_JAM_WRONG_HEADER;
  if (const int32_t status =
          ReadSubfields(uint64_t{offset} + MessageHeader::kSize, header.subfieldLength, message);
      status != KELBO_OK)
    return status;
  message.inSeconds = true;
  message.writtenSeconds = header.written;
  message.arrivedSeconds = header.received != 0 ? header.received : header.processed;
  if (header.textLength > kMaxTextBytes || header.textOffset > jdt_->Size() ||
      header.textLength > jdt_->Size() - header.textOffset)
    return KELBO_JAM_WRONG_DATA;
  message.textOffset = header.textOffset;
  message.textLength = header.textLength;
  if (!announced_ && message.textOffset <= readUpTo_ + kTextsAhead)
    TextsAhead(message.textOffset, message.textLength);
  return KELBO_OK;
}

int32_t JamArea::ReadSubfields(uint64_t offset, uint32_t length, Message& message) {
  std::string_view fields;
  if (length > kMaxTextBytes || !jhr_->View(offset, length, fields)) return KELBO_JAM_STREAM;
  for (size_t at = 0; at + SubfieldHeader::kSize <= fields.size();) {
    const SubfieldHeader subfield = Decode<SubfieldHeader>(fields.substr(at));
    const size_t data = at + SubfieldHeader::kSize;
    if (subfield.length > fields.size() - data) return KELBO_JAM_STREAM;
    if (subfield.id == jam::SenderName)
      message.from.assign(ZeroEnded(fields, data, subfield.length));
    if (subfield.id == jam::ReceiverName)
      message.to.assign(ZeroEnded(fields, data, subfield.length));
    if (subfield.id == jam::Subject)
      message.subject.assign(ZeroEnded(fields, data, subfield.length));
    at = data + subfield.length;
  }
  return KELBO_OK;
}

int32_t CreateJam(const std::filesystem::path& base) {
  if (!WriteNew(WithExtension(base, ".jhr"), Encode(BaseHeader{})))
    return KELBO_JAM_CANT_CREATE_JHR;
  if (!WriteNew(WithExtension(base, ".jdx"), "")) return KELBO_JAM_CANT_CREATE_JDX;
  if (!WriteNew(WithExtension(base, ".jdt"), "")) return KELBO_JAM_CANT_CREATE_JDT;
  if (!WriteNew(WithExtension(base, ".jlr"), "")) return KELBO_JAM_CANT_CREATE_JLR;
  return KELBO_OK;
}

}  // namespace

std::unique_ptr<Area> OpenJam(std::unique_ptr<Source> jhr, std::unique_ptr<Source> jdx,
                              std::unique_ptr<Source> jdt, int32_t& status) {
  std::string bytes;
  if (!jhr->Read(0, BaseHeader::kSize, bytes)) {
    status = KELBO_JAM_WRONG_HEADER;
    return nullptr;
  }
  const BaseHeader header = Decode<BaseHeader>(bytes);
  if (header.signature != jam::kSignature) {
    status = KELBO_JAM_WRONG_HEADER;
    return nullptr;
  }
  status = KELBO_OK;
  return std::make_unique<JamArea>(std::move(jhr), std::move(jdx), std::move(jdt),
                                   header.baseNumber);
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
