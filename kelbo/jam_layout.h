// The records of a JAM area: .jhr starts with a base header, followed by message headers,
// each with its subfields (names, addresses, kludges) right behind it; .jdx holds an index
// entry per message number; .jdt holds the texts, found from their headers. Dates count
// seconds since 1970 in the writer's local time.
#ifndef KELBO_JAM_LAYOUT_H
#define KELBO_JAM_LAYOUT_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kelbo/layout.h"

namespace kelbo::jam {

// Begins the base header and every message header: "JAM\0".
inline constexpr uint32_t kSignature = 0x004d414a;

// At the start of .jhr. The defaults are those of a new, empty area.
struct BaseHeader {
  static constexpr size_t kSize = 1024;
  uint32_t signature = kSignature;
  uint32_t created = 0;
  uint32_t changes = 0;
  uint32_t activeMessages = 0;
  uint32_t passwordCrc = 0;
  uint32_t baseNumber = 1;
  bool operator==(const BaseHeader&) const = default;
};

template <class F>
constexpr void Fields(F& field, BaseHeader& r) {
  field(0, 4, r.signature);        // kSignature
  field(4, 4, r.created);          // when the area was made
  field(8, 4, r.changes);          // raised by every writer on every change
  field(12, 4, r.activeMessages);  // messages not deleted
  field(16, 4, r.passwordCrc);     // CRC-32 of the area's password, 0xffffffff for none
  field(20, 4, r.baseNumber);      // number of the message of the first index entry
  field(24, 1000);                 // reserved
}
static_assert(CoversRecord<BaseHeader>());

// One per message number in .jdx, the first for BaseHeader::baseNumber.
struct IndexEntry {
  static constexpr size_t kSize = 8;
  uint32_t receiverCrc = 0;
  uint32_t headerOffset = 0;
  bool operator==(const IndexEntry&) const = default;
};

// The header offset of a number whose message is gone.
inline constexpr uint32_t kNoHeader = 0xffffffff;

template <class F>
constexpr void Fields(F& field, IndexEntry& r) {
  field(0, 4, r.receiverCrc);   // CRC-32 of the receiver's name in lower case
  field(4, 4, r.headerOffset);  // where the message header is in .jhr, or kNoHeader
}
static_assert(CoversRecord<IndexEntry>());

// Attribute bits of a message header, of which the reader needs one.
inline constexpr uint32_t kDeletedAttribute = 0x80000000;

// A message header in .jhr.
struct MessageHeader {
  static constexpr size_t kSize = 76;
  uint32_t signature = kSignature;
  uint16_t revision = 1;
  uint32_t subfieldLength = 0;
  uint32_t timesRead = 0;
  uint32_t msgIdCrc = 0;
  uint32_t replyIdCrc = 0;
  uint32_t replyTo = 0;
  uint32_t firstReply = 0;
  uint32_t nextReply = 0;
  uint32_t written = 0;
  uint32_t received = 0;
  uint32_t processed = 0;
  uint32_t number = 0;
  uint32_t attributes = 0;
  uint32_t attributes2 = 0;
  uint32_t textOffset = 0;
  uint32_t textLength = 0;
  uint32_t passwordCrc = 0;
  uint32_t cost = 0;
  bool operator==(const MessageHeader&) const = default;
};

template <class F>
constexpr void Fields(F& field, MessageHeader& r) {
  field(0, 4, r.signature);       // kSignature
  field(4, 2, r.revision);        // 1
  field(6, 2);                    // reserved
  field(8, 4, r.subfieldLength);  // bytes of the subfields right behind this header
  field(12, 4, r.timesRead);      // how often the addressee read it
  field(16, 4, r.msgIdCrc);       // CRC-32 of the MSGID subfield
  field(20, 4, r.replyIdCrc);     // CRC-32 of the REPLY subfield
  field(24, 4, r.replyTo);        // number of the message this one answers
  field(28, 4, r.firstReply);     // number of the first answer to it
  field(32, 4, r.nextReply);      // number of the next answer to the same message
  field(36, 4, r.written);        // when it was written
  field(40, 4, r.received);       // when the addressee got it, 0 before
  field(44, 4, r.processed);      // when the tosser stored it
  field(48, 4, r.number);         // its own number, as the index gives it
  field(52, 4, r.attributes);     // bits such as kDeletedAttribute
  field(56, 4, r.attributes2);    // more bits, none defined
  field(60, 4, r.textOffset);     // where the text starts in .jdt
  field(64, 4, r.textLength);     // bytes of the text
  field(68, 4, r.passwordCrc);    // CRC-32 of a password for this message, 0xffffffff none
  field(72, 4, r.cost);           // what sending it cost
}
static_assert(CoversRecord<MessageHeader>());

// Begins each subfield; `length` bytes of data follow it.
struct SubfieldHeader {
  static constexpr size_t kSize = 8;
  uint16_t id = 0;
  uint16_t idHigh = 0;
  uint32_t length = 0;
  bool operator==(const SubfieldHeader&) const = default;
};

template <class F>
constexpr void Fields(F& field, SubfieldHeader& r) {
  field(0, 2, r.id);      // what the data is, one of SubfieldId
  field(2, 2, r.idHigh);  // reserved, 0
  field(4, 4, r.length);  // bytes of data
}
static_assert(CoversRecord<SubfieldHeader>());

// The subfields the reader takes; addresses, kludges, SEEN-BY and PATH lines are skipped.
enum SubfieldId : uint16_t { SenderName = 2, ReceiverName = 3, Subject = 6 };

}  // namespace kelbo::jam

#endif  // KELBO_JAM_LAYOUT_H
