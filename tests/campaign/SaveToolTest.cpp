// grombolt-save run as a process: the three files as JSON, JSON back into files, and bad input
// answered with the file and the place on stderr and exit status 1.

#include <gmock/gmock.h>
#include <sys/wait.h>

#include <cstdlib>

#include "CampaignTest.h"
#include "game/campaign/SaveFileFormat.h"

namespace grombolt::test {
namespace {

using ::testing::HasSubstr;

// The status stays apart from 0 and 1 when the tool dies from a signal: it reads as -1, or as the
// shell's 128 plus the signal number, such as 139 for signal 11. A crash can therefore not pass
// for an orderly refusal.
struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Built from the byte range, so zero bytes and line ends come through unchanged.
std::string TextOf(const std::filesystem::path& file) {
  const auto bytes = ReadBytes(file);
  return {bytes.begin(), bytes.end()};
}

class SaveToolTest : public ::testing::Test {
 protected:
  // The arguments go into the shell's command line as they are, so callers can pass several words
  // but must put paths through Quoted. Input always comes from a file, so a run without any reads
  // an empty stream instead of waiting on the terminal. Each run overwrites the three stream
  // files, which is why the results are copied into the returned strings.
  ToolRun Tool(const std::string& arguments, std::string_view input = {}) {
    const std::filesystem::path in = scratch.path() / "stdin";
    WriteBytes(in, std::vector<std::uint8_t>(input.begin(), input.end()));
    const std::string command = std::string("'") + GROMBOLT_SAVE_TOOL + "' " + arguments + " < '" + in.string() +
                                "' > '" + (scratch.path() / "stdout").string() + "' 2> '" +
                                (scratch.path() / "stderr").string() + "'";
    const int raw = std::system(command.c_str());
    // WEXITSTATUS has a meaning only when WIFEXITED holds.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, TextOf(scratch.path() / "stdout"), TextOf(scratch.path() / "stderr")};
  }
  // Keeps a path with spaces as one shell word; the path itself must hold no single quote.
  std::string Quoted(const std::filesystem::path& file) const { return "'" + file.string() + "'"; }
  std::filesystem::path Scratch(const char* name) const { return scratch.path() / name; }

  // GoogleTest builds a new fixture for each test, so files are shared between the runs of one
  // test but not through this object between tests.
  ScratchFolder scratch;
};

// Written without spaces and in the record's member order, because the dump is compared with it as
// exact text. The values 7, 0 and 4 are those in the fixture's name. Both records also serve as
// valid input to the write command.
const char* const kResources = R"({"CountWins":7,"CountDH":0,"CountRes":4})";
const char* const kSettings =
    R"({"isSound":true,"isMusic":false,"useControlLeftHand":false,"typeControl":"2PadsAutoShoot","quality":"High"})";

TEST_F(SaveToolTest, DumpsEachFileAsJsonInTheRecordsOrder) {
  EXPECT_EQ(Tool("dump " + Quoted(Fixture("kvd_7_0_4.ps"))).out, std::string(kResources) + "\n");
  EXPECT_EQ(Tool("dump " + Quoted(Fixture("OtherInfo_custom.gd"))).out, std::string(kSettings) + "\n");

  const ToolRun levels = Tool("dump " + Quoted(Fixture("Levels_progress.gd")));
  EXPECT_EQ(levels.status, 0);
  // The list is checked by its start and by one closed world, which shows that closed worlds are
  // dumped with their levels too.
  EXPECT_THAT(levels.out, ::testing::StartsWith(R"([{"name":"Desert","isOpen":true,"levels":[{"name":"1","countStars":3,"isOpen":true},{"name":"2","countStars":2,"isOpen":true},)"));
  EXPECT_THAT(levels.out, HasSubstr(R"({"name":"Pier","isOpen":false,"levels":[{"name":"1","countStars":0,"isOpen":false},)"));
  EXPECT_TRUE(levels.err.empty());
}

// The dump's output, with its final newline, is fed back unchanged, so this also shows that the
// two commands agree on the JSON.
TEST_F(SaveToolTest, WritesWhatItDumpsBackIntoTheSameBytes) {
  for (const char* name : {"kvd_7_0_4.ps", "OtherInfo_custom.gd", "Levels_progress.gd"}) {
    const ToolRun dumped = Tool("dump " + Quoted(Fixture(name)));
    const ToolRun written = Tool("write " + Quoted(Scratch(name)), dumped.out);
    EXPECT_EQ(written.status, 0) << name << ": " << written.err;
    EXPECT_EQ(ReadBytes(Scratch(name)), ReadBytes(Fixture(name))) << name;
  }
}

TEST_F(SaveToolTest, TurnsAwayBadInputNamingTheFileAndThePlace) {
  auto truncated = ReadBytes(Fixture("kvd_7_0_4.ps"));
  // Cuts the file off inside its data. The expected message ends at "byte ", leaving the exact
  // position open.
  truncated.resize(40);
  WriteBytes(Scratch("short.ps"), truncated);
  WriteBytes(Scratch("text.gd"), {'{', '}'});
  const std::string out = Quoted(Scratch("out.gd"));
  struct Case {
    std::string arguments;
    std::string input;
    std::string message;
  };
  // Positions count differently by source: a dump names the first byte of a file as byte 0, while
  // the unfinished JSON has 15 characters and fails at byte 16, just past its end. 3000000000 is a
  // whole number but exceeds the 2147483647 of a signed 32-bit integer. A bad value inside a list
  // is named by its path, such as [0].levels[0].
  const Case cases[] = {
      {"dump " + Quoted(Scratch("missing.gd")), "", Scratch("missing.gd").string() + ": no such file"},
      {"dump " + Quoted(Scratch("short.ps")), "", Scratch("short.ps").string() + ": byte "},
      {"dump " + Quoted(Scratch("text.gd")), "", Scratch("text.gd").string() + ": byte 0: not a serialized object graph"},
      {"write " + out, R"({"CountWins":7,)", Scratch("out.gd").string() + ": standard input, byte 16: not JSON"},
      {"write " + out, R"({"CountWins":7,"CountDH":"2","CountRes":1})", "standard input, CountDH: expected a whole number"},
      {"write " + out, R"({"CountWins":7,"CountDH":2,"CountRes":3000000000})", "standard input, CountRes: expected a whole number"},
      {"write " + out, R"({"CountWins":7,"CountDH":2})", "standard input, CountRes: missing"},
      {"write " + out, R"({"CountWins":7,"CountDH":2,"CountRes":1,"CountGold":9})", "standard input, CountGold: not a member"},
      {"write " + out, R"({"isSound":true,"isMusic":false,"useControlLeftHand":0,"typeControl":"PadTap","quality":"Low"})",
       "standard input, useControlLeftHand: expected true or false, found 0"},
      {"write " + out, R"([{"name":"Desert","isOpen":true,"levels":[{"name":"1","countStars":1.5,"isOpen":true}]}])",
       "standard input, [0].levels[0].countStars: expected a whole number"},
      {"write " + out, R"([{"name":"Desert","isOpen":true,"levels":[3]}])", "standard input, [0].levels[0]: expected an object"},
      {"write " + out, R"({"quality":"High"})", "standard input, the record: expected a list of worlds, resources"},
      {"write " + Quoted(Scratch("no-folder") / "out.gd"), kResources, (Scratch("no-folder") / "out.gd").string() + ": Could not save"},
  };
  for (const Case& c : cases) {
    const ToolRun run = Tool(c.arguments, c.input);
    EXPECT_EQ(run.status, 1) << c.arguments << " " << c.input;
    EXPECT_THAT(run.err, HasSubstr("grombolt-save: ")) << c.arguments << " " << c.input;
    EXPECT_THAT(run.err, HasSubstr(c.message)) << c.arguments << " " << c.input;
    // A refused run prints nothing on stdout, so output there can be taken for a complete dump.
    EXPECT_TRUE(run.out.empty()) << c.arguments;
  }
  // Nearly all the write cases aim at out.gd, and a refused write must not create it.
  EXPECT_FALSE(std::filesystem::exists(Scratch("out.gd")));
}

TEST_F(SaveToolTest, InputTheToolCannotTakeIsTurnedAwayWithoutACrash) {
  // 100000 brackets opened and closed again are well-formed JSON, so only the depth can be the
  // ground for refusal.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  struct Case {
    const char* what;
    std::string input;
    std::string message;
  };
  // 1e400 is valid JSON syntax, but the largest double is about 1.8e308. The nesting messages stop
  // before the limit itself, so the test does not fix its value.
  const Case cases[] = {
      {"a number past any type's range", R"({"CountWins":1e400,"CountDH":2,"CountRes":1})", "standard input, a number out of range"},
      {"deep nesting in a member", R"({"CountWins":)" + deep + R"(,"CountDH":2,"CountRes":1})", "standard input, nested deeper than"},
      {"deep nesting at the root", deep, "standard input, nested deeper than"},
  };
  for (const Case& c : cases) {
    const ToolRun run = Tool("write " + Quoted(Scratch("out.ps")), c.input);
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_THAT(run.err, HasSubstr("grombolt-save: " + Scratch("out.ps").string() + ": " + c.message)) << c.what;
  }
  EXPECT_FALSE(std::filesystem::exists(Scratch("out.ps")));
}

TEST_F(SaveToolTest, WritesOnlyWhatTheGameWouldLoadFromThatFileAndLeavesTheOldFileOtherwise) {
  // 65u << 20 is 68157440 characters, or 65 MiB, in one member. The record otherwise has the shape
  // of the settings and goes to the settings' file, so its kind is not what gets it refused.
  const std::string tooLong = R"({"isSound":true,"isMusic":true,"useControlLeftHand":false,"typeControl":"PadTap","quality":")" +
                              std::string(65u << 20, 'H') + R"("})";
  struct Case {
    const char* file;
    std::string input;
    std::string message;
  };
  const Case cases[] = {
      {"kvd.ps", "[]", "kvd.ps holds the player's resources, not a list of worlds"},
      {"kvd.ps", kSettings, "kvd.ps holds the player's resources, not the settings"},
      {"OtherInfo.gd", kResources, "OtherInfo.gd holds the settings, not the player's resources"},
      {"Levels.gd", kResources, "Levels.gd holds the campaign progress, not the player's resources"},
      {"OtherInfo.gd", tooLong, "the game could not load it"},
  };
  for (const Case& c : cases) {
    // The old content is the same fixture whatever the target's name, since it serves only to show
    // whether the bytes changed. Overwriting must be allowed because kvd.ps and OtherInfo.gd each
    // come up twice, and copy_file fails on an existing target by default.
    std::filesystem::copy_file(Fixture("kvd_7_0_4.ps"), Scratch(c.file), std::filesystem::copy_options::overwrite_existing);

    const ToolRun run = Tool("write " + Quoted(Scratch(c.file)), c.input);

    EXPECT_EQ(run.status, 1) << c.file << " " << c.message;
    EXPECT_THAT(run.err, HasSubstr("grombolt-save: " + Scratch(c.file).string() + ": ")) << c.file;
    EXPECT_THAT(run.err, HasSubstr(c.message)) << c.file;
    EXPECT_EQ(ReadBytes(Scratch(c.file)), ReadBytes(Fixture("kvd_7_0_4.ps"))) << c.file << " " << c.message;
  }
  // The same inputs pass under the right names, over the old files left by the loop: the empty
  // list refused for kvd.ps is accepted for Levels.gd.
  EXPECT_EQ(Tool("write " + Quoted(Scratch("kvd.ps")), kResources).status, 0);
  EXPECT_EQ(Tool("write " + Quoted(Scratch("Levels.gd")), "[]").status, 0);
}

TEST_F(SaveToolTest, DumpsTextThatIsNotUtf8AsTheGameLoadsItWithReplacementCharacters) {
  OthersInfo info;
  // The byte 0xFF occurs nowhere in valid UTF-8. The escape ends before "gh" because g is not a
  // hexadecimal digit.
  info.quality = "Hi\xffgh";
  // Written straight through SaveFileFormat, so the bad byte reaches the file without passing
  // through JSON.
  WriteBytes(Scratch("OtherInfo.gd"), SaveFileFormat::Write(info));

  const ToolRun run = Tool("dump " + Quoted(Scratch("OtherInfo.gd")));

  EXPECT_EQ(run.status, 0) << run.err;
  // EF BF BD is the UTF-8 form of U+FFFD, the replacement character. It stands in an ordinary
  // literal between two raw ones, since raw literals do not process escapes.
  EXPECT_THAT(run.out, HasSubstr(R"("quality":"Hi)" "\xef\xbf\xbd" R"(gh")"));
  // This is a warning: text on stderr does not mean failure here, as the status is still 0.
  EXPECT_THAT(run.err, HasSubstr(Scratch("OtherInfo.gd").string() + ": holds text that is not UTF-8"));
}

TEST_F(SaveToolTest, ACommandLineWithoutACommandFails) {
  // In turn: no command at all, a command without its file, and a command the tool does not know.
  for (const char* arguments : {"", "dump", "copy a b"}) EXPECT_EQ(Tool(arguments).status, 1) << arguments;
}

}  // namespace
}  // namespace grombolt::test
