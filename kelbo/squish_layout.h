// The records of a Squish area: .sqd starts with a base header, followed by frames, each a
// frame header and, in a message's frame, the message header, its control lines and its
// text; the frames of the messages form a doubly linked chain, those of deleted messages a
// free chain. .sqi holds an index entry per message, in message order. Dates are DOS date
// and time words.
#ifndef KELBO_SQUISH_LAYOUT_H
#define KELBO_SQUISH_LAYOUT_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kelbo/layout.h"

namespace kelbo::squish {

// The frame header's size this reader knows; the base header names the one in use.
inline constexpr uint16_t kFrameHeaderSize = 28;

// At the start of .sqd. The defaults are those of a new, empty area.
struct BaseHeader {
  static constexpr size_t kSize = 256;
  uint16_t size = kSize;
  uint32_t messages = 0;
  uint32_t highMessage = 0;
  uint32_t keepMessages = 0;
  uint32_t highWater = 0;
  uint32_t nextUid = 0;
  std::string_view name;
  uint32_t firstFrame = 0;
  uint32_t lastFrame = 0;
  uint32_t firstFreeFrame = 0;
  uint32_t lastFreeFrame = 0;
  uint32_t endFrame = kSize;
  uint32_t maxMessages = 0;
  uint16_t keepDays = 0;
  uint16_t frameHeaderSize = kFrameHeaderSize;
  bool operator==(const BaseHeader&) const = default;
};

template <class F>
constexpr void Fields(F& field, BaseHeader& r) {
  field(0, 2, r.size);               // of this header, 256
  field(2, 2);                       // reserved
  field(4, 4, r.messages);           // messages in the area
  field(8, 4, r.highMessage);        // the highest message number, as messages
  field(12, 4, r.keepMessages);      // the first messages left alone when the area is cut
  field(16, 4, r.highWater);         // the highest number a tosser has sent on
  field(20, 4, r.nextUid);           // the unique number the next message gets
  field(24, 80, r.name);             // the area's base name
  field(104, 4, r.firstFrame);       // the first frame of the message chain
  field(108, 4, r.lastFrame);        // its last frame
  field(112, 4, r.firstFreeFrame);   // the first frame of the free chain
  field(116, 4, r.lastFreeFrame);    // its last frame
  field(120, 4, r.endFrame);         // the end of the file, where the next frame goes
  field(124, 4, r.maxMessages);      // messages kept at most, 0 for no limit
  field(128, 2, r.keepDays);         // days a message is kept, 0 for no limit
  field(130, 2, r.frameHeaderSize);  // of each frame header, kFrameHeaderSize
  field(132, 124);                   // reserved
}
static_assert(CoversRecord<BaseHeader>());

// Begins every frame.
inline constexpr uint32_t kFrameId = 0xafae4453;
// A frame offset that names no frame: past either end of a chain, or an index entry's
// without a message.
inline constexpr uint32_t kNoFrame = 0;

enum FrameType : uint16_t { NormalFrame = 0, FreeFrame = 1, CompressedFrame = 2, UpdateFrame = 3 };

struct FrameHeader {
  static constexpr size_t kSize = kFrameHeaderSize;
  uint32_t id = kFrameId;
  uint32_t next = 0;
  uint32_t prev = 0;
  uint32_t frameLength = 0;
  uint32_t messageLength = 0;
  uint32_t controlLength = 0;
  uint16_t type = NormalFrame;
  bool operator==(const FrameHeader&) const = default;
};

template <class F>
constexpr void Fields(F& field, FrameHeader& r) {
  field(0, 4, r.id);              // kFrameId
  field(4, 4, r.next);            // the next frame of its chain, 0 at the end
  field(8, 4, r.prev);            // the previous frame of its chain, 0 at the start
  field(12, 4, r.frameLength);    // bytes of the frame behind this header, slack included
  field(16, 4, r.messageLength);  // of them the message header, control lines and text
  field(20, 4, r.controlLength);  // of them the control lines
  field(24, 2, r.type);           // a FrameType
  field(26, 2);                   // reserved
}
static_assert(CoversRecord<FrameHeader>());

// Right behind the frame header of a message.
struct MessageHeader {
  static constexpr size_t kSize = 238;
  uint32_t attributes = 0;
  std::string_view from, to, subject;
  uint16_t originZone = 0, originNet = 0, originNode = 0, originPoint = 0;
  uint16_t destinationZone = 0, destinationNet = 0, destinationNode = 0, destinationPoint = 0;
  uint16_t writtenDate = 0, writtenTime = 0;
  uint16_t arrivedDate = 0, arrivedTime = 0;
  uint16_t utcOffset = 0;
  uint32_t replyTo = 0;
  std::string_view replies;
  uint32_t uid = 0;
  std::string_view fidoDate;
  bool operator==(const MessageHeader&) const = default;
};

template <class F>
constexpr void Fields(F& field, MessageHeader& r) {
  field(0, 4, r.attributes);         // bits: private, crash, sent, ...
  field(4, 36, r.from);              // the sender's name, zero-padded
  field(40, 36, r.to);               // the addressee's name
  field(76, 72, r.subject);          // the subject
  field(148, 2, r.originZone);       // the sender's address: zone,
  field(150, 2, r.originNet);        //   net,
  field(152, 2, r.originNode);       //   node,
  field(154, 2, r.originPoint);      //   point
  field(156, 2, r.destinationZone);  // the addressee's address, as above
  field(158, 2, r.destinationNet);
  field(160, 2, r.destinationNode);
  field(162, 2, r.destinationPoint);
  field(164, 2, r.writtenDate);  // when it was written: DOS date word,
  field(166, 2, r.writtenTime);  //   DOS time word
  field(168, 2, r.arrivedDate);  // when it was stored here, as above
  field(170, 2, r.arrivedTime);
  field(172, 2, r.utcOffset);  // the writer's offset from UTC in minutes
  field(174, 4, r.replyTo);    // the unique number of the message this one answers
  field(178, 36, r.replies);   // those of up to nine answers, 4 bytes each
  field(214, 4, r.uid);        // its own unique number
  field(218, 20, r.fidoDate);  // the date as the original *.MSG text gave it
}
static_assert(CoversRecord<MessageHeader>());

// One per message in .sqi.
struct IndexEntry {
  static constexpr size_t kSize = 12;
  uint32_t frame = 0;
  uint32_t uid = 0;
  uint32_t hash = 0;
  bool operator==(const IndexEntry&) const = default;
};

template <class F>
constexpr void Fields(F& field, IndexEntry& r) {
  field(0, 4, r.frame);  // where the message's frame is in .sqd, 0 for none
  field(4, 4, r.uid);    // the message's unique number
  field(8, 4, r.hash);   // a hash of the addressee's name, top bit set once read
}
static_assert(CoversRecord<IndexEntry>());

}  // namespace kelbo::squish

#endif  // KELBO_SQUISH_LAYOUT_H
