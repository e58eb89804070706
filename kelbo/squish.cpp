// Squish areas, their records in squish_layout.h. The index finds a message; its frame is
// read when its own header is sound and its own links agree with the area, so that a broken
// or looping chain is reported at the message whose link is wrong and never at the
// neighbour it points to.
#include "kelbo/dates.h"
#include "kelbo/readers.h"
#include "kelbo/squish_layout.h"

namespace kelbo {
namespace {

using squish::BaseHeader;
using squish::FrameHeader;
using squish::IndexEntry;
using squish::kNoFrame;
using squish::MessageHeader;

// FrameOffset's answer for an index entry that is not there.
constexpr uint32_t kNoOffset = 0xffffffff;

class SquishArea : public Area {
 public:
  SquishArea(std::unique_ptr<Source> sqd, std::unique_ptr<Source> sqi)
      : sqd_(std::move(sqd)), sqi_(std::move(sqi)) {
    const uint64_t entries = sqi_->Size() / IndexEntry::kSize;
    entries_ = entries < uint64_t{INT32_MAX} ? entries : uint64_t{INT32_MAX};
  }

  int32_t FindFrom(int32_t number) override {
    for (uint64_t entry = number <= 1 ? 0 : number - 1; entry < entries_; ++entry)
      if (Exists(entry)) return static_cast<int32_t>(entry + 1);
    return 0;
  }

  int32_t FindBefore(int32_t number) override {
    if (number <= 1) return 0;
    uint64_t entry = static_cast<uint64_t>(number) - 1;
    if (entry > entries_) entry = entries_;
    while (entry-- > 0)
      if (Exists(entry)) return static_cast<int32_t>(entry + 1);
    return 0;
  }

  int32_t ReadHeader(int32_t number, Message& message) override;

  int32_t ReadText(int32_t, const Message& message, std::string& text) override {
    return sqd_->Read(message.textOffset, message.textLength, text) ? KELBO_OK : KELBO_SQ_DATA;
  }

  void WillReadText(const Message& message) override {
    sqd_->WillNeed(message.textOffset, message.textLength);
  }

 private:
  uint32_t FrameOffset(uint64_t entry) {
    std::string_view bytes;
    if (!sqi_->View(entry * IndexEntry::kSize, IndexEntry::kSize, bytes)) return kNoOffset;
    return Decode<IndexEntry>(bytes).frame;
  }

  bool ReadFrame(uint32_t offset, FrameHeader& frame) {
    std::string_view bytes;
    if (offset < BaseHeader::kSize || !sqd_->View(offset, FrameHeader::kSize, bytes)) return false;
    frame = Decode<FrameHeader>(bytes);
    return frame.id == squish::kFrameId;
  }

  // Deleted messages sit in free frames; an entry without a frame is no message either.
  // A frame that cannot be read counts as existing, so that its damage is reported.
  bool Exists(uint64_t entry) {
    const uint32_t offset = FrameOffset(entry);
    if (offset == kNoFrame || offset == kNoOffset) return false;
    FrameHeader frame;
    return !ReadFrame(offset, frame) || frame.type != squish::FreeFrame;
  }

  // The index offset of a message's neighbour, or none past either end.
  uint32_t NeighbourOffset(uint64_t entry, bool after) {
    if (after ? entry + 1 >= entries_ : entry == 0) return kNoFrame;
    const uint32_t offset = FrameOffset(after ? entry + 1 : entry - 1);
    return offset == kNoOffset ? kNoFrame : offset;
  }

  // Whether a sound frame at `at` links back to the frame at `to`.
  bool LinksBackTo(uint32_t at, uint32_t to, bool after) {
    FrameHeader frame;
    return at != kNoFrame && ReadFrame(at, frame) && (after ? frame.prev : frame.next) == to;
  }

  // A link is right when it names the frame the index puts beside the message (should
  // that frame be damaged, the damage is its own) or a sound frame that links back. A
  // missing link is right unless the index's neighbour links back: then it was lost.
  bool LinkAgrees(uint64_t entry, uint32_t offset, uint32_t link, bool after) {
    if (link == offset) return false;
    const uint32_t neighbour = NeighbourOffset(entry, after);
    if (link == neighbour) return true;
    if (link == kNoFrame) return !LinksBackTo(neighbour, offset, after);
    return LinksBackTo(link, offset, after);
  }

  bool LinksAgree(uint64_t entry, uint32_t offset, const FrameHeader& frame) {
    return LinkAgrees(entry, offset, frame.prev, false) &&
           LinkAgrees(entry, offset, frame.next, true);
  }

  int32_t ReadMessage(uint32_t offset, const FrameHeader& frame, Message& message);

  std::unique_ptr<Source> sqd_, sqi_;
  uint64_t entries_ = 0;
};

int32_t SquishArea::ReadHeader(int32_t number, Message& message) {
  message.Clear();
  if (number < 1 || static_cast<uint64_t>(number) > entries_) return KELBO_SQ_NO_MESSAGE;
  const uint64_t entry = static_cast<uint64_t>(number) - 1;
  const uint32_t offset = FrameOffset(entry);
  if (offset == kNoFrame || offset == kNoOffset) return KELBO_SQ_NO_MESSAGE;
  FrameHeader frame;
  if (!ReadFrame(offset, frame) || !LinksAgree(entry, offset, frame)) return KELBO_SQ_GRUNGED_FRAME;
  if (frame.type == squish::FreeFrame) return KELBO_SQ_NO_MESSAGE;
  if (frame.type == squish::CompressedFrame) return KELBO_SQ_UNSUPPORTED;
  if (frame.type != squish::NormalFrame && frame.type != squish::UpdateFrame)
    return KELBO_SQ_GRUNGED_FRAME;
  return ReadMessage(offset, frame, message);
}

int32_t SquishArea::ReadMessage(uint32_t offset, const FrameHeader& frame, Message& message) {
  const uint64_t body = uint64_t{offset} + FrameHeader::kSize;
  if (frame.messageLength > frame.frameLength || frame.messageLength < MessageHeader::kSize ||
      frame.controlLength > frame.messageLength - MessageHeader::kSize ||
      frame.messageLength - MessageHeader::kSize - frame.controlLength > kMaxTextBytes)
    return KELBO_SQ_DATA;
  std::string_view bytes;
  if (!sqd_->View(body, MessageHeader::kSize, bytes)) return KELBO_SQ_DATA;
  const MessageHeader header = Decode<MessageHeader>(bytes);
  message.from.assign(UpToZero(header.from));
  message.to.assign(UpToZero(header.to));
  message.subject.assign(UpToZero(header.subject));
  message.written = FromDosStamp(header.writtenDate, header.writtenTime);
  message.arrived = FromDosStamp(header.arrivedDate, header.arrivedTime);
  const uint64_t text = body + MessageHeader::kSize + frame.controlLength;
  const uint64_t length = frame.messageLength - MessageHeader::kSize - frame.controlLength;
  if (text > sqd_->Size() || length > sqd_->Size() - text) return KELBO_SQ_DATA;
  message.textOffset = text;
  message.textLength = length;
  return KELBO_OK;
}

}  // namespace

std::unique_ptr<Area> OpenSquish(std::unique_ptr<Source> sqd, std::unique_ptr<Source> sqi,
                                 int32_t& status) {
  std::string bytes;
  const bool read = sqd->Read(0, BaseHeader::kSize, bytes);
  const BaseHeader header = Decode<BaseHeader>(bytes);
  if (!read || header.size != BaseHeader::kSize) {
    status = KELBO_SQ_DATA;
    return nullptr;
  }
  if (header.frameHeaderSize != squish::kFrameHeaderSize) {
    status = KELBO_SQ_UNSUPPORTED;
    return nullptr;
  }
  status = KELBO_OK;
  return std::make_unique<SquishArea>(std::move(sqd), std::move(sqi));
}

std::unique_ptr<Area> OpenSquishFiles(const std::filesystem::path& base, bool create,
                                      int32_t& status) {
  std::unique_ptr<Source> sqd, sqi;
  const auto sqdPath = WithExtension(base, ".sqd");
  const auto sqiPath = WithExtension(base, ".sqi");
  status = OpenPart(sqdPath, KELBO_SQ_ABSENT_SQD, KELBO_SQ_CANT_OPEN_SQD, sqd);
  if (status == KELBO_SQ_ABSENT_SQD && create) {
    status = !WriteNew(sqdPath, Encode(BaseHeader{})) ? KELBO_SQ_CANT_CREATE_SQD
             : !WriteNew(sqiPath, "")
                 ? KELBO_SQ_CANT_CREATE_SQI
                 : OpenPart(sqdPath, KELBO_SQ_ABSENT_SQD, KELBO_SQ_CANT_OPEN_SQD, sqd);
  }
  if (status == KELBO_OK)
    status = OpenPart(sqiPath, KELBO_SQ_ABSENT_SQI, KELBO_SQ_CANT_OPEN_SQI, sqi);
  if (status != KELBO_OK) return nullptr;
  return OpenSquish(std::move(sqd), std::move(sqi), status);
}

}  // namespace kelbo
