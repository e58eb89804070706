// Squish areas: .sqd holds a base header and a doubly linked chain of frames (a frame
// header, the message header, control lines and text); .sqi holds one index entry per
// message, in message order. The index finds a message; its frame is read when its own
// header is sound and its own links agree with the area, so that a broken or looping chain
// is reported at the message whose link is wrong and never at the neighbour it points to.
#include "kelbo/dates.h"
#include "kelbo/readers.h"

namespace kelbo {
namespace {

constexpr uint32_t kBaseHeaderSize = 256;
constexpr uint32_t kFrameHeaderSize = 28;
constexpr uint32_t kMessageHeaderSize = 238;
constexpr uint32_t kIndexEntrySize = 12;
constexpr uint32_t kFrameId = 0xafae4453;
constexpr uint32_t kNoFrame = 0;
constexpr uint32_t kNoOffset = 0xffffffff;

enum FrameType : uint16_t { NormalFrame = 0, FreeFrame = 1, CompressedFrame = 2, UpdateFrame = 3 };

struct Frame {
  uint32_t next = 0;
  uint32_t prev = 0;
  uint32_t frameLength = 0;
  uint32_t messageLength = 0;
  uint32_t controlLength = 0;
  uint16_t type = 0;
};

class SquishArea : public Area {
 public:
  SquishArea(std::unique_ptr<Source> sqd, std::unique_ptr<Source> sqi)
      : sqd_(std::move(sqd)), sqi_(std::move(sqi)) {
    const uint64_t entries = sqi_->Size() / kIndexEntrySize;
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

 private:
  uint32_t FrameOffset(uint64_t entry) {
    std::string_view bytes;
    if (!sqi_->View(entry * kIndexEntrySize, kIndexEntrySize, bytes)) return kNoOffset;
    return Le32(bytes, 0);
  }

  bool ReadFrame(uint32_t offset, Frame& frame) {
    std::string_view bytes;
    if (offset < kBaseHeaderSize || !sqd_->View(offset, kFrameHeaderSize, bytes) ||
        Le32(bytes, 0) != kFrameId)
      return false;
    frame = {Le32(bytes, 4),  Le32(bytes, 8),  Le32(bytes, 12),
             Le32(bytes, 16), Le32(bytes, 20), Le16(bytes, 24)};
    return true;
  }

  // Deleted messages sit in free frames; an entry without a frame is no message either.
  // A frame that cannot be read counts as existing, so that its damage is reported.
  bool Exists(uint64_t entry) {
    const uint32_t offset = FrameOffset(entry);
    if (offset == kNoFrame || offset == kNoOffset) return false;
    Frame frame;
    return !ReadFrame(offset, frame) || frame.type != FreeFrame;
  }

  // The index offset of a message's neighbour, or none past either end.
  uint32_t NeighbourOffset(uint64_t entry, bool after) {
    if (after ? entry + 1 >= entries_ : entry == 0) return kNoFrame;
    const uint32_t offset = FrameOffset(after ? entry + 1 : entry - 1);
    return offset == kNoOffset ? kNoFrame : offset;
  }

  // Whether a sound frame at `at` links back to the frame at `to`.
  bool LinksBackTo(uint32_t at, uint32_t to, bool after) {
    Frame frame;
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

  bool LinksAgree(uint64_t entry, uint32_t offset, const Frame& frame) {
    return LinkAgrees(entry, offset, frame.prev, false) &&
           LinkAgrees(entry, offset, frame.next, true);
  }

  int32_t ReadMessage(uint32_t offset, const Frame& frame, Message& message);

  std::unique_ptr<Source> sqd_, sqi_;
  uint64_t entries_ = 0;
};

int32_t SquishArea::ReadHeader(int32_t number, Message& message) {
  message.Clear();
  if (number < 1 || static_cast<uint64_t>(number) > entries_) return KELBO_SQ_NO_MESSAGE;
  const uint64_t entry = static_cast<uint64_t>(number) - 1;
  const uint32_t offset = FrameOffset(entry);
  if (offset == kNoFrame || offset == kNoOffset) return KELBO_SQ_NO_MESSAGE;
  Frame frame;
  if (!ReadFrame(offset, frame) || !LinksAgree(entry, offset, frame)) return KELBO_SQ_GRUNGED_FRAME;
  if (frame.type == FreeFrame) return KELBO_SQ_NO_MESSAGE;
  if (frame.type == CompressedFrame) return KELBO_SQ_UNSUPPORTED;
  if (frame.type != NormalFrame && frame.type != UpdateFrame) return KELBO_SQ_GRUNGED_FRAME;
  return ReadMessage(offset, frame, message);
}

int32_t SquishArea::ReadMessage(uint32_t offset, const Frame& frame, Message& message) {
  const uint64_t body = uint64_t{offset} + kFrameHeaderSize;
  if (frame.messageLength > frame.frameLength || frame.messageLength < kMessageHeaderSize ||
      frame.controlLength > frame.messageLength - kMessageHeaderSize ||
      frame.messageLength - kMessageHeaderSize - frame.controlLength > kMaxTextBytes)
    return KELBO_SQ_DATA;
  std::string_view header;
  if (!sqd_->View(body, kMessageHeaderSize, header)) return KELBO_SQ_DATA;
  message.from.assign(ZeroEnded(header, 4, 36));
  message.to.assign(ZeroEnded(header, 40, 36));
  message.subject.assign(ZeroEnded(header, 76, 72));
  message.written = FromDosStamp(Le16(header, 164), Le16(header, 166));
  message.arrived = FromDosStamp(Le16(header, 168), Le16(header, 170));
  const uint64_t text = body + kMessageHeaderSize + frame.controlLength;
  const uint64_t length = frame.messageLength - kMessageHeaderSize - frame.controlLength;
  if (text > sqd_->Size() || length > sqd_->Size() - text) return KELBO_SQ_DATA;
  message.textOffset = text;
  message.textLength = length;
  return KELBO_OK;
}

std::string BaseHeader() {
  std::string header(kBaseHeaderSize, '\0');
  header[0] = static_cast<char>(kBaseHeaderSize & 0xff);
  header[1] = static_cast<char>(kBaseHeaderSize >> 8);
  header[120] = static_cast<char>(kBaseHeaderSize & 0xff);  // where the next frame goes
  header[121] = static_cast<char>(kBaseHeaderSize >> 8);
  header[130] = static_cast<char>(kFrameHeaderSize);
  return header;
}

}  // namespace

std::unique_ptr<Area> OpenSquish(std::unique_ptr<Source> sqd, std::unique_ptr<Source> sqi,
                                 int32_t& status) {
  std::string header;
  if (!sqd->Read(0, kBaseHeaderSize, header) || Le16(header, 0) != kBaseHeaderSize) {
    status = KELBO_SQ_DATA;
    return nullptr;
  }
  if (Le16(header, 130) != kFrameHeaderSize) {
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
    status = !WriteNew(sqdPath, BaseHeader()) ? KELBO_SQ_CANT_CREATE_SQD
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
