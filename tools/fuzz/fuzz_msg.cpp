// The *.MSG reader on arbitrary stored messages, two files numbered 1 and 2: walked twice,
// and through the C interface.
#include "kelbo/readers.h"
#include "tools/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto files = kelbo::fuzz::SplitFiles(data, size, 2);
  kelbo::fuzz::CheckArea(
      [&]() -> std::unique_ptr<kelbo::Area> {
        std::vector<kelbo::StoredMessage> messages;
        messages.push_back({2, {}, files[1]});
        messages.push_back({1, {}, files[0]});
        return kelbo::OpenFidoMessages(std::move(messages));
      },
      "msg:fuzz");
  return 0;
}
