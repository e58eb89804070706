// The JAM reader on arbitrary .jdx, .jdt and .jhr bytes.
#include "kelbo/readers.h"
#include "tools/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto files = kelbo::fuzz::SplitFiles(data, size, 3);
  int32_t status = 0;
  auto area = kelbo::OpenJam(std::make_unique<kelbo::MemorySource>(std::move(files[2])),
                             std::make_unique<kelbo::MemorySource>(std::move(files[0])),
                             std::make_unique<kelbo::MemorySource>(std::move(files[1])), status);
  if (area) kelbo::fuzz::WalkEverything(*area);
  return 0;
}
