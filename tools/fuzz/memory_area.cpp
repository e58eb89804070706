// The memory area as a reader of the library, so that positions, the open message, its
// text lines and the statuses are the library's own.
#include "tools/fuzz/memory_area.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "kelbo/area.h"
#include "kelbo/area_opener.h"

namespace orvex::fuzz {
namespace {

// Lookups are binary searches, so the numbers must ascend without duplicates. The list is shared
// and const: areas opened from it read the same messages and cannot change them.
class MemoryArea : public kelbo::Area {
 public:
  explicit MemoryArea(std::shared_ptr<const std::vector<MemoryMessage>> messages)
      : Messages_(std::move(messages)) {}

  // Numbers ascend, so a test's area of thousands is searched, not walked.
  int32_t FindFrom(int32_t number) override {
    // With messages 1 and 3, 2 gives 3 and 4 gives 0. Zero can stand for "none" because numbers
    // start above it.
    const auto found = LowerBound(number);
    return found == Messages_->end() ? 0 : found->number;
  }

  int32_t FindBefore(int32_t number) override {
    const auto found = LowerBound(number);
    // With messages 1 and 3, 3 gives 1 and 1 gives 0. In an empty area begin equals end, so
    // std::prev is not reached.
    return found == Messages_->begin() ? 0 : std::prev(found)->number;
  }

  int32_t ReadHeader(int32_t number, kelbo::Message& message) override {
    const MemoryMessage* found = Find(number);
    if (found == nullptr) return KELBO_MSG_NOT_FOUND;
    // FindFrom and FindBefore still give the number of such a message, so a walk meets it and
    // fails here, with `message` untouched.
    if (!found->readable) return KELBO_JAM_WRONG_HEADER;
    message.Clear();
    message.from = found->from;
    message.to = "All";
    message.subject = found->subject;
    message.written = message.arrived = found->written;
    message.textLength = found->text.size();
    return KELBO_OK;
  }

  int32_t ReadText(int32_t number, const kelbo::Message&, std::string& text) override {
    const MemoryMessage* found = Find(number);
    // A cut message has passed ReadHeader, text length included, and fails only now.
    if (found == nullptr || found->cut) return KELBO_JAM_WRONG_DATA;
    text = found->text;
    return KELBO_OK;
  }

 private:
  std::vector<MemoryMessage>::const_iterator LowerBound(int32_t number) const {
    return std::lower_bound(Messages_->begin(), Messages_->end(), number,
                            [](const MemoryMessage& m, int32_t n) { return m.number < n; });
  }

  const MemoryMessage* Find(int32_t number) const {
    const auto found = LowerBound(number);
    return found != Messages_->end() && found->number == number ? &*found : nullptr;
  }

  std::shared_ptr<const std::vector<MemoryMessage>> Messages_;
};

}  // namespace

void SetMemoryArea(std::vector<MemoryMessage> messages) {
  auto shared = std::make_shared<const std::vector<MemoryMessage>>(std::move(messages));
  // The opener owns a share of the list, and so does each area it makes, so an area still open
  // keeps its messages after the next SetMemoryArea.
  kelbo::SetAreaOpener([shared](const kelbo::Identifier&, bool, int32_t& status) {
    status = KELBO_OK;
    return std::make_unique<MemoryArea>(shared);
  });
}

}  // namespace orvex::fuzz
