// How the scripted client reads its lines and values, and prints values back.

#include <gtest/gtest.h>

#include "ScriptRunner.h"
#include "ValueText.h"

namespace grombolt::roomsclient {
namespace {

TEST(ScriptTextTest, ValuesReadAsTypedAndPrintBackTheSame) {
  // The text must survive a round trip. -2147483648 is the lowest 32-bit integer, and -0.54 has no
  // exact binary form, so printing has to find the short text again rather than show more digits.
  for (const char* word : {"i:3", "i:-2147483648", "f:0.5", "f:-0.54", "v2:3,4", "v3:1,2.5,-3", "w:6"}) {
    const auto value = ParseValue(word);
    ASSERT_TRUE(value) << word;
    EXPECT_EQ(FormatValue(*value), word);
  }
  // The number is the same in both; the prefix alone decides which type the value holds.
  EXPECT_TRUE(std::holds_alternative<wire::WeaponCode>(*ParseValue("w:4")));
  EXPECT_TRUE(std::holds_alternative<std::int32_t>(*ParseValue("i:4")));
}

TEST(ScriptTextTest, MalformedValuesAreRefused) {
  // 2147483648 is one past the largest 32-bit integer; nan and inf are refused though common float
  // parsers accept them.
  for (const char* word : {"3", "i:", "i:3.5", "i:2147483648", "f:abc", "f:nan", "f:inf", "v2:1", "v2:1,2,3",
                           "v3:1,2", "v3:1,,3", "v3:1,2,3,", "q:1", "w:x"}) {
    EXPECT_FALSE(ParseValue(word)) << word;
  }
}

TEST(ScriptTextTest, LinesSplitIntoWordsWithQuotesAndComments) {
  using Words = ScriptRunner::Words;
  EXPECT_EQ(ScriptRunner::Split("  call 1001   NeedShoot v2:3,4 "), (Words{"call", "1001", "NeedShoot", "v2:3,4"}));
  EXPECT_EQ(ScriptRunner::Split("wait \"player left 1\" 5"), (Words{"wait", "player left 1", "5"}));
  EXPECT_EQ(ScriptRunner::Split("load Arena1 # the first arena"), (Words{"load", "Arena1"}));
  EXPECT_EQ(ScriptRunner::Split("# only a comment"), Words{});
  // Quotes with nothing between them still make a word.
  EXPECT_EQ(ScriptRunner::Split("wait \"\""), (Words{"wait", ""}));
  EXPECT_THROW(ScriptRunner::Split("wait \"player left"), ScriptError);
}

}  // namespace
}  // namespace grombolt::roomsclient
