// The JAM reader on arbitrary .jdx, .jdt and .jhr bytes: walked twice, and through the C
// interface.
#include "kelbo/readers.h"
#include "tools/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto files = kelbo::fuzz::SplitFiles(data, size, 3);
  kelbo::fuzz::CheckArea(
      [&]() -> std::unique_ptr<kelbo::Area> {
        int32_t status = 0;
        return kelbo::OpenJam(std::make_unique<kelbo::MemorySource>(files[2]),
                              std::make_unique<kelbo::MemorySource>(files[0]),
                              std::make_unique<kelbo::MemorySource>(files[1]), status);
      },
      "jam:fuzz");
  return 0;
}
