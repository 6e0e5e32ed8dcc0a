// libFuzzer entry point for the remote-configuration parser, which reads what a server answers:
// whatever the bytes, parsing them is a RemoteValuesError or values that round-trip, never a crash.

#include <cstdint>
#include <string_view>

#include "RemoteConfigFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  grombolt::test::ParseRemoteConfigInput(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
