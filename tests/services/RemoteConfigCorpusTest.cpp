#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "RemoteConfigFuzzInput.h"

namespace grombolt {
namespace {

// Every input the remote-configuration fuzzer keeps is read again here, under the normal build:
// a server's answer is values that write back the same, or an error, never a crash. The corpus
// holds both kinds.
TEST(RemoteConfigCorpusTest, EveryKeptAnswerParsesToValuesOrAnError) {
  int accepted = 0;
  int refused = 0;
  for (const auto& entry : std::filesystem::directory_iterator(GROMBOLT_REMOTE_CONFIG_CORPUS)) {
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ++(test::ParseRemoteConfigInput(text) ? accepted : refused);
  }
  EXPECT_GT(accepted, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace grombolt
