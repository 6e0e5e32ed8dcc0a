// Replays the fuzzing corpus: no input may crash the reader, and whatever it accepts it must write
// back in a form that reads as the same graph and writes the same bytes again.

#include <gtest/gtest.h>

#include "GraphMatch.h"
#include "TestFiles.h"
#include "platform/nrbf.h"

namespace grombolt::nrbf {
namespace {

TEST(NrbfCorpus, EveryInputIsReadSafelyAndWhatIsAcceptedRewritesStably) {
  const auto files = test::FilesIn(GROMBOLT_NRBF_CORPUS);
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    const std::vector<std::uint8_t> bytes = test::ReadFileBytes(file);
    const ReadResult read = Read(bytes);
    if (!read) {
      EXPECT_LE(read.error().offset, bytes.size());
      continue;
    }
    const std::vector<std::uint8_t> written = Write(read.value());
    const ReadResult again = Read(written);
    ASSERT_TRUE(again) << again.error().Describe();
    EXPECT_TRUE(test::GraphsMatch(read.value(), again.value()));
    EXPECT_EQ(Write(again.value()), written);
  }
}

}  // namespace
}  // namespace grombolt::nrbf
