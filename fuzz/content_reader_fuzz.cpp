// libFuzzer entry point for the scene and template reader: whatever the bytes, reading them is a
// ContentError or a world that steps, never a crash.

#include <cstdint>
#include <string_view>

#include "ContentFuzzInput.h"
#include "engine/Log.h"
#include "engine/ProjectSettings.h"

namespace {

const grombolt::WorldSettings& Settings() {
  static const grombolt::WorldSettings settings = [] {
    grombolt::Log::SetEchoToStderr(false);
    grombolt::WorldSettings made;
    made.contentFolder = GROMBOLT_TEST_CONTENT_DIR;
    made.project = grombolt::ProjectSettings::Load(made.contentFolder / "project.json");
    return made;
  }();
  return settings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  grombolt::test::ReadContentInput(Settings(), std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
