#include <filesystem>
#include <fstream>
#include <sstream>

#include "ContentFuzzInput.h"
#include "EngineTest.h"

namespace grombolt::test {
namespace {

// Every input the content fuzzer keeps is read again here, on every build, as the fuzzer reads it.
class ContentCorpus : public EngineTest {};

TEST_F(ContentCorpus, EveryInputIsReadOrRefusedAsBadContent) {
  WorldSettings settings = Settings();
  std::size_t inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(GROMBOLT_CONTENT_CORPUS)) {
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_NO_THROW(ReadContentInput(settings, bytes.str()));
    ++inputs;
  }
  EXPECT_GT(inputs, 0u);
}

}  // namespace
}  // namespace grombolt::test
