// The Squish reader on arbitrary .sqi and .sqd bytes.
#include "kelbo/readers.h"
#include "tools/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto files = kelbo::fuzz::SplitFiles(data, size, 2);
  int32_t status = 0;
  auto area = kelbo::OpenSquish(std::make_unique<kelbo::MemorySource>(std::move(files[1])),
                                std::make_unique<kelbo::MemorySource>(std::move(files[0])), status);
  if (area) kelbo::fuzz::WalkEverything(*area);
  return 0;
}
