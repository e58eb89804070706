// The Squish reader on arbitrary .sqi and .sqd bytes: walked twice, and through the C
// interface.
#include "kelbo/readers.h"
#include "tools/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto files = kelbo::fuzz::SplitFiles(data, size, 2);
  kelbo::fuzz::CheckArea(
      [&]() -> std::unique_ptr<kelbo::Area> {
        int32_t status = 0;
        return kelbo::OpenSquish(std::make_unique<kelbo::MemorySource>(files[1]),
                                 std::make_unique<kelbo::MemorySource>(files[0]), status);
      },
      "squish:fuzz");
  return 0;
}
