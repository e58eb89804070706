// The *.MSG reader on arbitrary stored messages: two files, numbered 1 and 2.
#include "kelbo/readers.h"
#include "tools/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto files = kelbo::fuzz::SplitFiles(data, size, 2);
  std::vector<kelbo::StoredMessage> messages;
  messages.push_back({2, {}, std::move(files[1])});
  messages.push_back({1, {}, std::move(files[0])});
  auto area = kelbo::OpenFidoMessages(std::move(messages));
  kelbo::fuzz::WalkEverything(*area);
  return 0;
}
