// A stored message, N.msg: this fixed header, then the text up to a zero byte, its kludge
// lines part of it.
#ifndef KELBO_FIDOMSG_LAYOUT_H
#define KELBO_FIDOMSG_LAYOUT_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kelbo/layout.h"

namespace kelbo::fidomsg {

struct Header {
  static constexpr size_t kSize = 190;
  std::string_view from, to, subject, date;
  uint16_t timesRead = 0;
  uint16_t destinationNode = 0, originNode = 0;
  uint16_t cost = 0;
  uint16_t originNet = 0, destinationNet = 0;
  uint16_t destinationZone = 0, originZone = 0, destinationPoint = 0, originPoint = 0;
  uint16_t replyTo = 0;
  uint16_t attributes = 0;
  uint16_t nextReply = 0;
  bool operator==(const Header&) const = default;
};

template <class F>
constexpr void Fields(F& field, Header& r) {
  field(0, 36, r.from);              // the sender's name, zero-padded
  field(36, 36, r.to);               // the addressee's name
  field(72, 72, r.subject);          // the subject
  field(144, 20, r.date);            // when it was written, as text (dates.h)
  field(164, 2, r.timesRead);        // how often the addressee read it
  field(166, 2, r.destinationNode);  // the addressee's node,
  field(168, 2, r.originNode);       // the sender's node
  field(170, 2, r.cost);             // what sending it cost
  field(172, 2, r.originNet);        // the sender's net,
  field(174, 2, r.destinationNet);   // the addressee's net
  field(176, 2, r.destinationZone);  // zones and points where the writer keeps them there;
  field(178, 2, r.originZone);       //   some writers keep two DOS date stamps here instead
  field(180, 2, r.destinationPoint);
  field(182, 2, r.originPoint);
  field(184, 2, r.replyTo);     // number of the message this one answers
  field(186, 2, r.attributes);  // bits: private, crash, received, sent, ...
  field(188, 2, r.nextReply);   // number of the next answer to the same message
}
static_assert(CoversRecord<Header>());

}  // namespace kelbo::fidomsg

#endif  // KELBO_FIDOMSG_LAYOUT_H
