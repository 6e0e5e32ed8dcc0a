// libFuzzer entry point for the save-file reader. Besides never crashing, whatever the reader
// accepts must write back into bytes that read as a graph which writes the same bytes again.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/nrbf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace grombolt::nrbf;
  const ReadResult read = Read(std::span(data, size));
  if (!read) return 0;
  const std::vector<std::uint8_t> written = Write(read.value());
  const ReadResult again = Read(written);
  if (!again || Write(again.value()) != written) std::abort();
  return 0;
}
