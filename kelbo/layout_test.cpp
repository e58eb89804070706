// The records of the layouts against bytes put at the offsets the formats document. The
// readers and the tests' builders share the layouts, so a field in the wrong place would
// pass every other test; here the offsets are written out once more, apart from them.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "kelbo/fidomsg_layout.h"
#include "kelbo/jam_layout.h"
#include "kelbo/squish_layout.h"

namespace kelbo {
namespace {

// Bytes to lay at an offset. Their own length decides how much is replaced, so a short name leaves
// the rest of its field zero.
struct At {
  size_t offset;
  std::string bytes;
};

// `size` zero bytes with `fields` put in.
std::string Bytes(size_t size, std::initializer_list<At> fields) {
  std::string bytes(size, '\0');
  // A field that fits keeps the size as it is. One running past the end would lengthen the string
  // and so fail the comparison, and an offset beyond the end throws. Of overlapping fields the
  // later one stands.
  for (const At& field : fields) bytes.replace(field.offset, field.bytes.size(), field.bytes);
  return bytes;
}

std::string U16(uint16_t value) {
  // The braces make a string of these two characters, low byte first: 0x1234 becomes 34 12.
  // Written apart from Put16, so that a wrong byte order there shows.
  return {static_cast<char>(value & 0xff), static_cast<char>(value >> 8)};
}

std::string U32(uint32_t value) {
  return U16(static_cast<uint16_t>(value & 0xffff)) + U16(static_cast<uint16_t>(value >> 16));
}

// Decoded texts are their whole fields; these compare up to the first zero.
struct TrimTexts {
  // Decoding "Ann" from a 36-byte field gives a view of all 36 bytes, which would not equal the
  // three-byte text that was encoded.
  void operator()(size_t, size_t, std::string_view& text) const { text = UpToZero(text); }
  // Takes the numbers; a text prefers the exact overload above.
  template <class Value>
  void operator()(size_t, size_t, Value&) const {}
  void operator()(size_t, size_t) const {}
};

// Checks both directions, since encoding and decoding use the same `Fields` and could agree with
// each other on a wrong offset. The decoded texts are views of `bytes`, which must outlive the
// comparison. Texts given here must fit their fields and hold no zero, or the trimmed copy would
// differ.
template <class Record>
void ExpectLayout(const Record& record, const std::string& bytes) {
  EXPECT_EQ(Encode(record), bytes);
  Record decoded = Decode<Record>(bytes);
  TrimTexts trim;
  Fields(trim, decoded);
  EXPECT_EQ(decoded, record);
}

TEST(Layouts, Jam) {
  // The length is given because a string built from the plain literal would stop before the zero.
  const std::string jam("JAM\0", 4);
  // A base header's defaults are those a new area is created with.
  ExpectLayout(jam::BaseHeader{}, Bytes(1024, {{0, jam}, {20, U32(1)}}));
  jam::BaseHeader base;
  // Four different bytes, so that a swapped order cannot pass: they are stored as 44 33 22 11.
  base.created = 0x11223344;
  base.activeMessages = 7;
  base.baseNumber = 100;
  ExpectLayout(base, Bytes(1024, {{0, jam}, {4, U32(0x11223344)}, {12, U32(7)}, {20, U32(100)}}));

  ExpectLayout(jam::IndexEntry{0x01020304, 0x0a0b0c0d},
               Bytes(8, {{0, U32(0x01020304)}, {4, U32(0x0a0b0c0d)}}));

  jam::MessageHeader header;
  header.subfieldLength = 0x101;
  header.written = 0x202;
  header.received = 0x303;
  header.processed = 0x404;
  header.number = 5;
  header.attributes = jam::kDeletedAttribute;
  header.textOffset = 0x606;
  header.textLength = 0x707;
  // The signature and the 1 at offset 4 come from the record's defaults; what is not listed must
  // be zero.
  ExpectLayout(header, Bytes(76, {{0, jam},
                                  {4, U16(1)},
                                  {8, U32(0x101)},
                                  {36, U32(0x202)},
                                  {40, U32(0x303)},
                                  {44, U32(0x404)},
                                  {48, U32(5)},
                                  {52, U32(0x80000000)},
                                  {60, U32(0x606)},
                                  {64, U32(0x707)}}));

  ExpectLayout(jam::SubfieldHeader{jam::Subject, 0, 9}, Bytes(8, {{0, U16(6)}, {4, U32(9)}}));
}

TEST(Layouts, Squish) {
  // The 256 at offset 120 is the default of `endFrame`, equal to this record's own size; the 28 at
  // 130 equals the size of a frame header.
  ExpectLayout(squish::BaseHeader{}, Bytes(256, {{0, U16(256)}, {120, U32(256)}, {130, U16(28)}}));
  squish::BaseHeader base;
  base.messages = 3;
  base.firstFrame = 0x100;
  base.lastFrame = 0x300;
  base.endFrame = 0x400;
  ExpectLayout(base, Bytes(256, {{0, U16(256)},
                                 {4, U32(3)},
                                 {104, U32(0x100)},
                                 {108, U32(0x300)},
                                 {120, U32(0x400)},
                                 {130, U16(28)}}));

  squish::FrameHeader frame;
  frame.next = 0x111;
  frame.prev = 0x222;
  frame.frameLength = 0x333;
  frame.messageLength = 0x444;
  frame.controlLength = 0x55;
  frame.type = squish::UpdateFrame;
  // The signature at 0 is a default too. Bytes 26 and 27 are reserved and zero in a new record.
  ExpectLayout(frame, Bytes(28, {{0, U32(0xafae4453)},
                                 {4, U32(0x111)},
                                 {8, U32(0x222)},
                                 {12, U32(0x333)},
                                 {16, U32(0x444)},
                                 {20, U32(0x55)},
                                 {24, U16(3)}}));

  squish::MessageHeader header;
  header.from = "Ann";
  header.to = "All";
  header.subject = "TV";
  header.writtenDate = 0x1111;
  header.writtenTime = 0x2222;
  header.arrivedDate = 0x3333;
  header.arrivedTime = 0x4444;
  ExpectLayout(header, Bytes(238, {{4, "Ann"},
                                   {40, "All"},
                                   {76, "TV"},
                                   {164, U16(0x1111)},
                                   {166, U16(0x2222)},
                                   {168, U16(0x3333)},
                                   {170, U16(0x4444)}}));

  ExpectLayout(squish::IndexEntry{0x1234, 9, 0}, Bytes(12, {{0, U32(0x1234)}, {4, U32(9)}}));
}

TEST(Layouts, FidoMessage) {
  fidomsg::Header header;
  header.from = "Ann";
  header.to = "All";
  header.subject = "TV";
  header.date = "01 Jan 99  01:02:03";
  ExpectLayout(header,
               Bytes(190, {{0, "Ann"}, {36, "All"}, {72, "TV"}, {144, "01 Jan 99  01:02:03"}}));
}

// A text longer than its field is cut to it; reserved bytes are left as they were.
TEST(Layouts, EncodingCutsLongTextsAndKeepsReservedBytes) {
  fidomsg::Header header;
  // Forty digits for a field of 36: the last four are dropped, no closing zero is kept, and the
  // empty `to` that follows stays zero.
  header.from = std::string_view("0123456789012345678901234567890123456789");
  EXPECT_EQ(Encode(header).substr(0, 40),
            "012345678901234567890123456789012345" + std::string(4, '\0'));

  // The signature is left zero here. Decoding replaces the record's default with it, so the edit
  // writes zero back rather than a fresh signature.
  std::string frame = Bytes(28, {{26, "rs"}});
  EditAt<squish::FrameHeader>(frame, 0, [](auto& h) { h.next = 5; });
  EXPECT_EQ(frame, Bytes(28, {{4, U32(5)}, {26, "rs"}}));
}

}  // namespace
}  // namespace kelbo
