// The player's resources ("kvd.ps", written in the background) and settings ("OtherInfo.gd"),
// with the interface language chosen from the device's at start.

#include <gmock/gmock.h>

#include <limits>

#include "CampaignTest.h"
#include "game/campaign/OthersManager.h"
#include "game/campaign/SaveFileFormat.h"
#include "game/campaign/SaveLoad.h"
#include "platform/input.h"
#include "platform/localization.h"
#include "platform/scenes.h"

namespace grombolt::test {
namespace {

using ::testing::HasSubstr;

// Places the managers in a test world and compares what they hold in memory with what
// SaveFileFormat reads back from their files in the data folder. Resource counts are static in
// SaveLoad, so they outlast the object that loaded them, and a test can set them before placing
// one. Their writes run in the background and have to be waited for before the file is read, while
// settings are read back straight after the call that saves them. Both halves cover first start,
// loading and damaged files; the resource tests add failed writes and range limits, the settings
// tests the single instance and the start language.
class ResourcesTest : public CampaignTest {
 protected:
  // Waits first: a write still in the queue would otherwise let the test read the previous counts,
  // or no file yet.
  SavesCollection Stored() {
    SaveLoad::WaitForWrites();
    return SaveFileFormat::ReadSaves(ReadBytes(DataFile("kvd.ps")));
  }
};

// The arguments run wins, boosts (CountDH), resurrections (CountRes), so Counts(7, 0, 4) matches
// the fixture kvd_7_0_4.ps.
SavesCollection Counts(std::int32_t wins, std::int32_t boosts, std::int32_t resurrections) {
  SavesCollection counts;
  counts.CountWins = wins;
  counts.CountDH = boosts;
  counts.CountRes = resurrections;
  return counts;
}

TEST_F(ResourcesTest, FirstStartWritesTwoBoostsAndOneResurrection) {
  Place<SaveLoad>();

  EXPECT_EQ(SaveLoad::fileDislocation, DataFile("kvd.ps"));
  EXPECT_EQ(Stored(), Counts(0, 2, 1));
  EXPECT_EQ(SaveLoad::savesCollection, Counts(0, 2, 1));
}

TEST_F(ResourcesTest, TheFileIsReadEachTimeAnObjectOfTheKindIsCreated) {
  std::filesystem::copy_file(Fixture("kvd_7_0_4.ps"), DataFile("kvd.ps"));
  Place<SaveLoad>();
  EXPECT_EQ(SaveLoad::savesCollection, Counts(7, 0, 4));

  // The file changes behind the static counts, so 1, 1, 1 can only show up if the second object
  // really reads it again.
  WriteBytes(DataFile("kvd.ps"), SaveFileFormat::Write(Counts(1, 1, 1)));
  Place<SaveLoad>("InTheNextScene");
  EXPECT_EQ(SaveLoad::savesCollection, Counts(1, 1, 1));
}

TEST_F(ResourcesTest, ManyChangesInOneFrameAreAllKeptAndTheFileEndsWithTheLast) {
  Place<SaveLoad>();
  // No world step comes between these calls. Boosts go from 2 to 2 + 100 * (2 - 1) = 102, and
  // resurrections from 1 to 101, then 98 after the three taken below.
  for (int round = 0; round < 100; ++round) {
    SaveLoad::IncreaseWins();
    SaveLoad::IncreaseDH(2);
    SaveLoad::DecreaseDH(1);
    SaveLoad::IncreaseRes(1);
  }
  SaveLoad::DecreaseRes(3);

  EXPECT_EQ(SaveLoad::savesCollection, Counts(100, 102, 98));
  EXPECT_EQ(Stored(), Counts(100, 102, 98));
  Restart();
  Place<SaveLoad>();
  EXPECT_EQ(SaveLoad::savesCollection, Counts(100, 102, 98));
}

TEST_F(ResourcesTest, ADamagedFileIsKeptAsideAndTheCountsStayAsTheyWereUntilTheNextChangeRewritesIt) {
  auto damaged = ReadBytes(Fixture("kvd_7_0_4.ps"));
  // Losing its last five bytes leaves the record incomplete, so reading it must fail.
  damaged.resize(damaged.size() - 5);
  WriteBytes(DataFile("kvd.ps"), damaged);
  // Values that are neither the fixture's 7, 0, 4 nor the first-start 0, 2, 1 show that a failed
  // read leaves the counts alone.
  SaveLoad::savesCollection = Counts(3, 3, 3);
  LogCapture log;

  Place<SaveLoad>();

  EXPECT_EQ(SaveLoad::savesCollection, Counts(3, 3, 3));
  EXPECT_TRUE(log.Contains(DataFile("kvd.ps").string() + " is damaged (byte "));
  SaveLoad::WaitForWrites();
  EXPECT_EQ(ReadBytes(DataFile("kvd.ps.damaged")), damaged);

  // One change is enough to put a readable file back, and the copy set aside must survive that
  // write.
  SaveLoad::DecreaseDH(1);
  EXPECT_EQ(Stored(), Counts(3, 2, 3));
  EXPECT_EQ(ReadBytes(DataFile("kvd.ps.damaged")), damaged);
}

TEST_F(ResourcesTest, AfterAFailedWriteTheCountsInMemoryStayTheTruthAndAreWrittenAgain) {
  std::filesystem::copy_file(Fixture("kvd_7_0_4.ps"), DataFile("kvd.ps"));
  Place<SaveLoad>();
  {
    // Lives only to the end of this block, so writes after it can succeed again.
    DiskFull full;
    LogCapture log;
    // Taking away a negative number adds: 0 - (-1) gives 1 boost, which memory has and the file
    // does not.
    SaveLoad::DecreaseDH(-1);
    SaveLoad::WaitForWrites();
    world->Step(0.02);
    EXPECT_TRUE(log.Contains("Cannot save " + DataFile("kvd.ps").string()));
  }
  // The failed write must leave the earlier file whole and readable, not cut short or emptied.
  EXPECT_EQ(Stored(), Counts(7, 0, 4));

  // The next scene's object finds the file behind the counts: it writes them rather than reading.
  Place<SaveLoad>("InTheNextScene");
  // Reading here would have brought back 7, 0, 4 and lost the boost.
  EXPECT_EQ(SaveLoad::savesCollection, Counts(7, 1, 4));
  EXPECT_EQ(Stored(), Counts(7, 1, 4));

  SaveLoad::IncreaseDH(1);
  world->Step(0.02);
  Place<SaveLoad>("AndTheOneAfter");
  EXPECT_EQ(Stored(), Counts(7, 2, 4));
  EXPECT_EQ(SaveLoad::savesCollection, Counts(7, 2, 4));
}

TEST_F(ResourcesTest, CountsStopAtTheEndsOfTheirRangeInsteadOfWrappingAround) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    const char* what;
    SavesCollection before;
    // A plain function pointer takes only lambdas without captures; kMin can still be used in them
    // because it is a constexpr whose value alone is needed.
    void (*change)();
    SavesCollection after;
  };
  // Boosts at kMax - 2 plus 5 would pass the top by 3 and stop at kMax. Taking away kMin is the
  // subtle case: 0 - kMin is one more than kMax, so negating the argument in 32 bits would itself
  // overflow. Adding kMin to -1 lands one below the bottom and stays at kMin.
  const Case cases[] = {
      {"a win at the top", Counts(kMax, 0, 0), [] { SaveLoad::IncreaseWins(); }, Counts(kMax, 0, 0)},
      {"boosts past the top", Counts(0, kMax - 2, 0), [] { SaveLoad::IncreaseDH(5); }, Counts(0, kMax, 0)},
      {"boosts below the bottom", Counts(0, kMin + 2, 0), [] { SaveLoad::DecreaseDH(5); }, Counts(0, kMin, 0)},
      {"taking away the lowest number", Counts(0, 0, 0), [] { SaveLoad::DecreaseRes(kMin); }, Counts(0, 0, kMax)},
      {"adding the lowest number", Counts(0, 0, -1), [] { SaveLoad::IncreaseRes(kMin); }, Counts(0, 0, kMin)},
      {"within the range", Counts(1, 2, 3), [] { SaveLoad::IncreaseRes(-4); }, Counts(1, 2, -1)},
  };
  Place<SaveLoad>();
  for (const Case& c : cases) {
    // Setting the static counts directly gives the case its own start, whatever the one before
    // left behind.
    SaveLoad::savesCollection = c.before;
    c.change();
    EXPECT_EQ(SaveLoad::savesCollection, c.after) << c.what;
    EXPECT_EQ(Stored(), c.after) << c.what;
  }
}

TEST_F(ResourcesTest, WithoutADataFolderTheCountsLiveInMemory) {
  WorldSettings noFolder;
  world = std::make_unique<World>(noFolder);
  Place<SaveLoad>();
  SaveLoad::IncreaseWins();
  // Must return even though there is no file to write.
  SaveLoad::WaitForWrites();

  EXPECT_TRUE(SaveLoad::fileDislocation.empty());
  // The first-start counts 0, 2, 1 plus the one win.
  EXPECT_EQ(SaveLoad::savesCollection, Counts(1, 2, 1));
}

// Stored reads the file without waiting, so these tests also require a save to be finished when
// the call returns.
class SettingsTest : public CampaignTest {
 protected:
  OthersInfo Stored() const { return SaveFileFormat::ReadOthers(ReadBytes(DataFile("OtherInfo.gd"))); }
  // Tables of our own: the default English, German, and Portuguese as spoken in Brazil.
  void InstallLanguages(std::string_view locale) {
    const std::filesystem::path folder = data.path() / "strings";
    std::filesystem::create_directories(folder);
    WriteText(folder / "en.json", R"({"englishName": "English", "nativeName": "English", "texts": {}})");
    WriteText(folder / "de.json", R"({"englishName": "German", "nativeName": "Deutsch", "texts": {}})");
    // The "json" delimiter is needed because the text holds a parenthesis followed by a quote,
    // after "Brazil", which would end a plain raw string there.
    WriteText(folder / "pt-BR.json", R"json({"englishName": "Portuguese (Brazil)", "nativeName": "Português", "texts": {}})json");
    world->AddSystem(std::make_unique<Localization>(folder, locale));
  }
  static void WriteText(const std::filesystem::path& file, std::string_view text) {
    WriteBytes(file, std::vector<std::uint8_t>(text.begin(), text.end()));
  }
};

// Takes the defaults from the record's own constructor; FirstStartWritesTheDefaults pins their
// actual values, so the other tests can compare against this.
OthersInfo Defaults() {
  OthersInfo defaults(0);
  return defaults;
}

TEST_F(SettingsTest, FirstStartWritesTheDefaults) {
  OthersManager& manager = Place<OthersManager>();

  const OthersInfo expected = Defaults();
  EXPECT_TRUE(expected.isSound);
  EXPECT_TRUE(expected.isMusic);
  EXPECT_FALSE(expected.useControlLeftHand);
  EXPECT_EQ(expected.typeControl, "PadShootAutoAim");
  EXPECT_EQ(expected.quality, "Medium");
  EXPECT_EQ(manager.info, expected);
  EXPECT_EQ(Stored(), expected);
  EXPECT_EQ(manager.GetSavedFilename(), DataFile("OtherInfo.gd"));
}

TEST_F(SettingsTest, StoredSettingsAreLoadedAndTheirSoundSwitchesLogged) {
  std::filesystem::copy_file(Fixture("OtherInfo_custom.gd"), DataFile("OtherInfo.gd"));
  LogCapture log;

  OthersManager& manager = Place<OthersManager>();

  EXPECT_FALSE(manager.info.isMusic);
  EXPECT_EQ(manager.info.typeControl, "2PadsAutoShoot");
  EXPECT_EQ(manager.info.quality, "High");
  // Compares the whole log, so an extra, missing or reordered line fails too.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"[info] load OthersInfo", "[info] 2. isSound = True",
                                                   "[info] 2. isMusic = False"}));
}

TEST_F(SettingsTest, EverySetterSavesAtOnce) {
  OthersManager& manager = Place<OthersManager>();
  struct Case {
    const char* what;
    std::function<void()> change;
    std::function<bool(const OthersInfo&)> holds;
  };
  // The sound case changes info directly and calls Save itself. Changes pile up from case to case,
  // which does no harm because each check looks only at its own field.
  const Case cases[] = {
      {"left hand", [&] { manager.UseControlLeftHand(true); }, [](const OthersInfo& i) { return i.useControlLeftHand; }},
      {"control", [&] { manager.SetTypeControl("PadTap"); }, [](const OthersInfo& i) { return i.typeControl == "PadTap"; }},
      {"quality", [&] { manager.SetQualityLevel("Low"); }, [](const OthersInfo& i) { return i.quality == "Low"; }},
      {"sound", [&] { manager.info.isSound = false; manager.Save(); }, [](const OthersInfo& i) { return !i.isSound; }},
  };
  for (const Case& c : cases) {
    c.change();
    EXPECT_TRUE(c.holds(Stored())) << c.what;
  }
}

TEST_F(SettingsTest, ADamagedFileIsKeptAsideAndTheDefaultsWritten) {
  // A well-formed file holding another kind of record: it parses, then fails at the root, hence
  // "root: " in the log instead of a byte position.
  const std::vector<std::uint8_t> damaged = ReadBytes(Fixture("Levels_progress.gd"));
  WriteBytes(DataFile("OtherInfo.gd"), damaged);
  LogCapture log;

  OthersManager& manager = Place<OthersManager>();

  EXPECT_EQ(manager.info, Defaults());
  EXPECT_EQ(Stored(), Defaults());
  EXPECT_EQ(ReadBytes(DataFile("OtherInfo.gd.damaged")), damaged);
  EXPECT_TRUE(log.Contains(DataFile("OtherInfo.gd").string() + " is damaged (root: "));
}

TEST_F(SettingsTest, ResetDataWritesTheDefaults) {
  // Starting from custom settings makes sure the defaults seen below come from the reset and not
  // from a first start.
  std::filesystem::copy_file(Fixture("OtherInfo_custom.gd"), DataFile("OtherInfo.gd"));
  OthersManager& manager = Place<OthersManager>();

  manager.ResetData();

  EXPECT_EQ(manager.info, Defaults());
  EXPECT_EQ(Stored(), Defaults());
}

TEST_F(SettingsTest, ASecondManagerGoesAndTheFirstStays) {
  OthersManager& first = Place<OthersManager>();
  first.SetQualityLevel("High");
  // The returned reference is not kept, because this object is gone after the next step.
  Place<OthersManager>("Another");
  world->Step(0.02);

  EXPECT_EQ(OthersManager::instance.get(), &first);
  EXPECT_EQ(world->FindAll<OthersManager>(), std::vector<OthersManager*>{&first});
  EXPECT_EQ(Stored().quality, "High");
  // The surviving manager sits in the scene kept across loads, so loading another scene does not
  // take it away.
  EXPECT_EQ(first.object().scene(), &world->scenes().keepAcrossLoads());
}

TEST_F(SettingsTest, TouchControlFollowsTheInstancesWorld) {
  EXPECT_FALSE(OthersManager::IsTouchControl());
  Place<OthersManager>();
  EXPECT_FALSE(OthersManager::IsTouchControl());
  // An instance alone is not enough: the answer turns true only once its world has an Input
  // created with true.
  world->AddSystem(std::make_unique<Input>(true));
  EXPECT_TRUE(OthersManager::IsTouchControl());
  // Destroying the world takes the manager with it, and the static call must then answer false
  // without reaching into either.
  world.reset();
  EXPECT_FALSE(OthersManager::IsTouchControl());
}

TEST_F(SettingsTest, TheStartLanguageIsTheFirstSupportedOneWhoseNameHoldsTheDevicesLanguage) {
  struct Case {
    const char* locale;
    const char* language;
  };
  // "pt_PT" gets "pt-BR" because "Portuguese" is contained in "Portuguese (Brazil)", whatever the
  // region. Japanese has no table here, and "C" and the empty locale name no language, so these
  // three fall back to English.
  for (const Case c : {Case{"de_DE.UTF-8", "de"}, Case{"pt_PT.UTF-8", "pt-BR"}, Case{"ja_JP.UTF-8", "en"},
                       Case{"C.UTF-8", "en"}, Case{"", "en"}, Case{"en_GB", "en"}}) {
    // The tables go in before the manager is placed, since the language is chosen at its start.
    InstallLanguages(c.locale);
    OthersManager& manager = Place<OthersManager>();

    EXPECT_EQ(manager.languageManager, &Localization::Of(*world)) << c.locale;
    EXPECT_EQ(Localization::Of(*world).currentLanguage().code, c.language) << c.locale;
    StartAfresh();
  }
}

}  // namespace
}  // namespace grombolt::test
