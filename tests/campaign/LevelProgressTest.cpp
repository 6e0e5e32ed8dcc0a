// Campaign progress: which worlds and levels open, the stars kept, the current level moving on,
// and what "Levels.gd" holds across starts.

#include <gmock/gmock.h>

#include <limits>

#include "CampaignTest.h"
#include "game/campaign/LevelProgressManager.h"
#include "game/campaign/SaveFileFormat.h"
#include "platform/scenes.h"

namespace grombolt::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// The position in this list is the world index used in the cases below: Desert is 0, Lava 1, and
// Pier, the last, 6.
const std::vector<std::string> kWorldNames = {"Desert", "Lava", "Snow", "Factory", "Grass", "Island", "Pier"};

// Goes to "Levels.gd" through SaveFileFormat and not through the manager, so a test can lay down a
// file before the start or compare the manager's memory with what reached the disk.
class LevelProgressTest : public CampaignTest {
 protected:
  // The manager loads while it is created and runs its first frame, so a stored file, preference
  // or start scene has to be in place before this call.
  LevelProgressManager& Start() { return Place<LevelProgressManager>(); }

  // Throws when the file does not exist, and does not wait for background writes: the bytes must
  // be there when the manager's call returns.
  WorldList Stored() const { return SaveFileFormat::ReadLevels(ReadBytes(DataFile("Levels.gd"))); }
  void Store(const WorldList& worlds) const { WriteBytes(DataFile("Levels.gd"), SaveFileFormat::Write(worlds)); }

  static std::vector<std::string> Names(const WorldList& worlds) {
    std::vector<std::string> names;
    for (const WorldInfo& w : worlds) names.push_back(w.name);
    return names;
  }
  // "world/level" of every open level, in list order.
  static std::vector<std::string> OpenLevels(const WorldList& worlds) {
    std::vector<std::string> open;
    for (const WorldInfo& w : worlds) {
      for (const LevelInfo& l : w.levels) {
        if (l.isOpen) open.push_back(w.name + "/" + l.name);
      }
    }
    return open;
  }
  static std::vector<std::string> OpenWorlds(const WorldList& worlds) {
    std::vector<std::string> open;
    for (const WorldInfo& w : worlds) {
      if (w.isOpen) open.push_back(w.name);
    }
    return open;
  }
  // Three stars a level from the first level of the first world on, the rest on the last one.
  static void GiveStars(LevelProgressManager& progress, int total) {
    for (WorldInfo& w : progress.worlds) {
      for (LevelInfo& l : w.levels) {
        // For 20 stars, levels 1 to 6 of Desert get 3, level 7 gets 2 and the rest are set to 0,
        // which also wipes stars they had. The 70 levels hold at most 210, well above the largest
        // total used here.
        l.countStars = std::min(3, total);
        total -= l.countStars;
      }
    }
  }
};

TEST_F(LevelProgressTest, FirstStartBuildsTheCampaignInMemoryAndWritesItAtTheFirstSave) {
  LevelProgressManager& progress = Start();

  EXPECT_EQ(LevelProgressManager::instance.get(), &progress);
  EXPECT_EQ(Names(progress.worlds), kWorldNames);
  for (const WorldInfo& w : progress.worlds) {
    ASSERT_EQ(w.levels.size(), 10u) << w.name;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(w.levels[i].name, std::to_string(i + 1));
  }
  EXPECT_THAT(OpenWorlds(progress.worlds), ElementsAre("Desert"));
  EXPECT_THAT(OpenLevels(progress.worlds), ElementsAre("Desert/1"));
  EXPECT_EQ(progress.GetAllCollectedStars(), 0);
  // This check has to come before the query below. Asking whether Desert is open is what brings
  // the file into being, since nothing else runs between here and Stored().
  EXPECT_FALSE(std::filesystem::exists(DataFile("Levels.gd")));

  EXPECT_TRUE(progress.IsOpenWorld("Desert"));
  EXPECT_EQ(Stored(), progress.worlds);
}

// The file holds the first two of the seven worlds. Both must come back equal to what was stored,
// and the five added after them have ten levels, none of them open, so the open levels stay the
// three from the file.
TEST_F(LevelProgressTest, AnOlderFileWithFewerWorldsKeepsItsProgressAndGainsTheRestClosed) {
  WorldInfo desert("Desert");
  for (int i = 1; i <= 10; ++i) desert.levels.emplace_back(std::to_string(i));
  desert.isOpen = true;
  desert.levels[0].countStars = 3;
  desert.levels[0].isOpen = desert.levels[1].isOpen = true;
  WorldInfo lava("Lava");
  for (int i = 1; i <= 10; ++i) lava.levels.emplace_back(std::to_string(i));
  lava.isOpen = lava.levels[0].isOpen = true;
  Store({desert, lava});

  LevelProgressManager& progress = Start();

  EXPECT_EQ(Names(progress.worlds), kWorldNames);
  EXPECT_EQ(progress.worlds[0], desert);
  EXPECT_EQ(progress.worlds[1], lava);
  for (std::size_t i = 2; i < 7; ++i) EXPECT_EQ(progress.worlds[i].levels.size(), 10u);
  EXPECT_THAT(OpenWorlds(progress.worlds), ElementsAre("Desert", "Lava"));
  EXPECT_THAT(OpenLevels(progress.worlds), ElementsAre("Desert/1", "Desert/2", "Lava/1"));
  EXPECT_EQ(progress.GetAllCollectedStars(), 3);
}

// With all seven names present nothing is added, not even levels to worlds that have none. Lookups
// therefore have to cope with an empty level list, and GetLevelInfo(0, 0) answers null.
TEST_F(LevelProgressTest, AFullFileIsTakenAsItIsWithoutRepair) {
  WorldList stored;
  for (const std::string& name : kWorldNames) stored.emplace_back(name);  // worlds without levels
  Store(stored);

  LevelProgressManager& progress = Start();

  EXPECT_EQ(progress.worlds, stored);
  EXPECT_EQ(progress.GetLevelInfo(0, 0), nullptr);
}

TEST_F(LevelProgressTest, StoredStarsOutsideNoneToThreeAreBroughtIntoRangeSoTheTotalCannotWrap) {
  constexpr int kMax = std::numeric_limits<std::int32_t>::max();
  WorldList stored;
  stored.emplace_back("Desert");
  // Two maximum values would overflow a 32-bit sum. Brought into range on loading, the four become
  // 3, 3, 0 and 2, a total of 8. All four levels share the name "1", so the loop below reads them
  // by position.
  for (const int stars : {kMax, kMax, -7, 2}) stored.back().levels.emplace_back("1").countStars = stars;
  Store(stored);

  LevelProgressManager& progress = Start();

  std::vector<int> stars;
  for (const LevelInfo& level : progress.worlds[0].levels) stars.push_back(level.countStars);
  EXPECT_THAT(stars, ElementsAre(3, 3, 0, 2));
  EXPECT_EQ(progress.GetAllCollectedStars(), 8);
}

TEST_F(LevelProgressTest, StarsNeverDecreaseAndAreSaved) {
  struct Case {
    int stored;
    int won;
    int kept;
  };
  // The larger of the two counts is kept: 2 then 1 stays 2, and 1 then 3 becomes 3. Level 5 of
  // Lava is closed in a fresh campaign, so recording stars does not depend on the level being
  // open.
  for (const Case c : {Case{2, 1, 2}, Case{1, 3, 3}, Case{0, 0, 0}, Case{3, 3, 3}, Case{0, 2, 2}}) {
    LevelProgressManager& progress = Start();
    progress.currentWorldIndex = 1;
    progress.currentLevelIndex = 4;
    // These stars are set in memory alone, so the file can hold the kept value just because
    // CompleteCurrentLevel writes it.
    progress.worlds[1].levels[4].countStars = c.stored;

    progress.CompleteCurrentLevel(c.won);

    EXPECT_EQ(progress.worlds[1].levels[4].countStars, c.kept) << c.stored << " then " << c.won;
    EXPECT_EQ(Stored()[1].levels[4].countStars, c.kept) << c.stored << " then " << c.won;
    // Drops the manager and the file, so the next case does not load this one's stars. The
    // reference from Start() is dead after this line.
    StartAfresh();
  }
}

// Indexes start at 0 and names at 1, so index 8 is level "9" and winning it opens "10". Index 9 is
// the last level of its world, and 2 + 3 = 5 stars are too few to open the next one.
TEST_F(LevelProgressTest, WinningLevelNineOpensTenAndWinningTenOpensNothing) {
  LevelProgressManager& progress = Start();
  progress.currentLevelIndex = 8;
  progress.CompleteCurrentLevel(2);
  EXPECT_THAT(OpenLevels(progress.worlds), ElementsAre("Desert/1", "Desert/10"));
  EXPECT_THAT(OpenLevels(Stored()), ElementsAre("Desert/1", "Desert/10"));

  progress.currentLevelIndex = 9;
  progress.CompleteCurrentLevel(3);
  EXPECT_THAT(OpenLevels(progress.worlds), ElementsAre("Desert/1", "Desert/10"));
  EXPECT_THAT(OpenWorlds(progress.worlds), ElementsAre("Desert"));
  EXPECT_EQ(progress.GetAllCollectedStars(), 5);
}

TEST_F(LevelProgressTest, TheNextLevelIsOfferedAfterLevelTenOnlyWhenTheNextWorldIsOpen) {
  struct Case {
    int world;
    int level;
    bool nextWorldOpen;
    bool offered;
  };
  // Inside a world the next level is offered even while it is closed: the first case has Desert/2
  // still shut. The next world's flag counts from index 9 on, and Pier has no world after it, so
  // its last case is refused.
  for (const Case c : {Case{0, 0, false, true}, Case{0, 8, false, true}, Case{0, 9, false, false},
                       Case{0, 9, true, true}, Case{5, 9, true, true}, Case{6, 9, true, false}}) {
    LevelProgressManager& progress = Start();
    progress.currentWorldIndex = c.world;
    progress.currentLevelIndex = c.level;
    // Guards the index: for Pier, 6 + 1 would be past the seven entries.
    if (c.world + 1 < 7) progress.worlds[c.world + 1].isOpen = c.nextWorldOpen;

    EXPECT_EQ(progress.IsNextLevelExist(), c.offered) << "world " << c.world << " level " << c.level;
    StartAfresh();
  }
}

TEST_F(LevelProgressTest, TheStarTotalOpensOneWorldACallFromTheLowestIndex) {
  struct Case {
    int total;
    std::vector<int> opened;  // what successive calls return
  };
  // World n opens at 20 × n stars: 39 opens world 1, 40 opens 1 and 2, and 119 stops at 5 because
  // world 6 needs 120. A call opens one world and returns its index, or -1 when there is nothing
  // more to open.
  const Case cases[] = {
      {0, {-1}},       {19, {-1}},       {20, {1, -1}},         {39, {1, -1}},
      {40, {1, 2, -1}}, {119, {1, 2, 3, 4, 5, -1}}, {120, {1, 2, 3, 4, 5, 6, -1}},
  };
  for (const Case& c : cases) {
    LevelProgressManager& progress = Start();
    GiveStars(progress, c.total);
    ASSERT_EQ(progress.GetAllCollectedStars(), c.total);

    std::vector<int> opened;
    // The number of calls is the length of the expected list, whose last entry is -1, so the test
    // also sees that the opening stops.
    for (std::size_t i = 0; i < c.opened.size(); ++i) opened.push_back(progress.TryOpenWorld());

    EXPECT_EQ(opened, c.opened) << c.total << " stars";
    for (int index : c.opened) {
      if (index < 0) continue;
      EXPECT_TRUE(progress.worlds[index].levels[0].isOpen) << c.total << " stars, world " << index;
      EXPECT_TRUE(progress.IsOpenLevel(kWorldNames[index], "1"));
    }
    // When no world was opened there may be no file yet, and Stored() would throw.
    if (c.opened.size() > 1) {
      EXPECT_EQ(OpenWorlds(Stored()), OpenWorlds(progress.worlds)) << c.total << " stars";
    }
    StartAfresh();
  }
}

// A battle opened by name ("Snow5") is the current level from the start, in place of the stored
// one; a scene that is no campaign level leaves the stored one; either way only that start.
TEST_F(LevelProgressTest, ALevelOpenedByNameIsTheCurrentOneOnceInPlaceOfTheStoredOne) {
  struct Case {
    const char* scene;
    int world, level;
  };
  // "Snow5" splits into world 2 and level index 5 - 1 = 4, and "Pier10" shows that both digits are
  // read. "Snow11" has a known world but a number above 10, so it falls back to the stored pair 1
  // and 3, as "Sandbox" does.
  for (const Case c : {Case{"Snow5", 2, 4}, Case{"Pier10", 6, 9}, Case{"Sandbox", 1, 3}, Case{"Snow11", 1, 3}}) {
    world->prefs().SetInt("currentWorldIndex", 1);
    world->prefs().SetInt("CurrentLevelIndex", 3);
    LevelProgressManager::startLevelScene = c.scene;
    LevelProgressManager& progress = Start();
    EXPECT_EQ(progress.currentWorldIndex, c.world) << c.scene;
    EXPECT_EQ(progress.currentLevelIndex, c.level) << c.scene;
    // The name is used up by the start, even when it matched no level, so a later manager does not
    // jump there again.
    EXPECT_EQ(LevelProgressManager::startLevelScene, "") << c.scene;
    StartAfresh();
  }
}

TEST_F(LevelProgressTest, GoNextLevelMovesOnWithinTheWorldsOfTheCampaign) {
  struct Case {
    int world, level;
    int nextWorld, nextLevel;
  };
  // From index 9 the world moves on by one and the level returns to 0, as in 0/9 to 1/0. Pier's
  // last level stays where it is, although "Moon" gives the list an entry at index 7.
  for (const Case c : {Case{0, 0, 0, 1}, Case{0, 8, 0, 9}, Case{0, 9, 1, 0}, Case{5, 9, 6, 0}, Case{6, 9, 6, 0}}) {
    LevelProgressManager& progress = Start();
    progress.GetWorldInfo("Moon");  // an eighth entry, which has no levels to play
    progress.currentWorldIndex = c.world;
    progress.currentLevelIndex = c.level;

    progress.GoNextLevel();

    EXPECT_EQ(progress.currentWorldIndex, c.nextWorld) << "from " << c.world << "/" << c.level;
    EXPECT_EQ(progress.currentLevelIndex, c.nextLevel) << "from " << c.world << "/" << c.level;
    EXPECT_TRUE(std::filesystem::exists(DataFile("Levels.gd")));
    StartAfresh();
  }
}

// A query by name is not read-only: an unknown name appends a closed world with ten closed levels,
// so the list grows from 7 to 8. That stays in memory until a save.
TEST_F(LevelProgressTest, AnUnknownWorldNameMakesAClosedWorldThatIsStoredAtTheNextSave) {
  LevelProgressManager& progress = Start();

  EXPECT_FALSE(progress.IsOpenWorld("Moon"));
  ASSERT_EQ(progress.worlds.size(), 8u);
  // Refers into the manager's own list, so neither it nor progress may be used after Restart()
  // below destroys that manager.
  const WorldInfo& moon = progress.worlds.back();
  EXPECT_EQ(moon.name, "Moon");
  EXPECT_EQ(moon.levels.size(), 10u);
  EXPECT_TRUE(OpenLevels({moon}).empty());
  EXPECT_FALSE(std::filesystem::exists(DataFile("Levels.gd")));

  progress.Save();
  Restart();
  EXPECT_EQ(Names(Start().worlds).back(), "Moon");
}

TEST_F(LevelProgressTest, LevelNamesOutsideOneToTenAndIndexesOutsideTheTableFindNoLevel) {
  LevelProgressManager& progress = Start();
  // Names match as text, so "01" is not level "1". A failed level lookup in a known world, or by
  // index, adds nothing: the list is still seven long below.
  for (const char* name : {"0", "11", "", "01", "Desert"}) {
    EXPECT_EQ(progress.GetLevelInfo("Desert", name), nullptr) << name;
    EXPECT_FALSE(progress.IsOpenLevel("Desert", name)) << name;
  }
  EXPECT_EQ(progress.GetLevelInfo(0, 10), nullptr);
  EXPECT_EQ(progress.GetLevelInfo(7, 0), nullptr);
  EXPECT_EQ(progress.GetLevelInfo(-1, 0), nullptr);
  EXPECT_EQ(progress.worlds.size(), 7u);
  EXPECT_EQ(progress.GetLevelInfo(6, 9), &progress.worlds[6].levels[9]);
}

TEST_F(LevelProgressTest, ACurrentLevelOutsideTheListIsReportedAndNothingChanges) {
  // The stored world index is taken without a range check, and with no level stored the level is
  // 0, hence "level 0 in world 9" in the message.
  world->prefs().SetInt("currentWorldIndex", 9);
  LevelProgressManager& progress = Start();
  // A copy, so that the comparison at the end sees changes made in the manager's list.
  const WorldList before = progress.worlds;
  LogCapture log;

  progress.CompleteCurrentLevel(3);
  progress.OpenNextLevel();

  EXPECT_EQ(progress.worlds, before);
  EXPECT_TRUE(log.Contains("CompleteCurrentLevel: there is no level 0 in world 9"));
}

TEST_F(LevelProgressTest, TheCurrentLevelComesFromTheStoredSettingsAndTheTutorialFromWasTrained) {
  world->prefs().SetInt("currentWorldIndex", 3);
  world->prefs().SetInt("CurrentLevelIndex", 7);
  world->prefs().SetInt("currentLevelIndex", 1);  // not the key the game reads
  LevelProgressManager& progress = Start();

  EXPECT_EQ(progress.currentWorldIndex, 3);
  EXPECT_EQ(progress.currentLevelIndex, 7);
  // It is the missing key that makes this a tutorial. A stored 0 already counts as trained, so the
  // value must not be read as a yes or no.
  EXPECT_TRUE(progress.isTutorialLevel());
  world->prefs().SetInt("WasTrained", 0);
  EXPECT_FALSE(progress.isTutorialLevel());
}

TEST_F(LevelProgressTest, ADamagedFileIsKeptAsideAndTheCampaignStartsAfresh) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  // Readable bytes that hold something other than level progress. They must take the same path as
  // bytes that cannot be read at all.
  const auto resources = ReadBytes(Fixture("kvd_7_0_4.ps"));
  auto truncated = ReadBytes(Fixture("Levels_progress.gd"));
  truncated.resize(truncated.size() / 2);
  const Case cases[] = {
      {"empty", {}},
      {"truncated", truncated},
      {"another record", resources},
      {"not the format", {'h', 'e', 'l', 'l', 'o'}},
  };
  for (const Case& c : cases) {
    WriteBytes(DataFile("Levels.gd"), c.bytes);
    // Made anew for every case and before Start(), so that the single line expected below is the
    // one this case's loading wrote.
    LogCapture log;

    LevelProgressManager& progress = Start();

    EXPECT_EQ(Names(progress.worlds), kWorldNames) << c.what;
    EXPECT_THAT(OpenLevels(progress.worlds), ElementsAre("Desert/1")) << c.what;
    EXPECT_FALSE(std::filesystem::exists(DataFile("Levels.gd"))) << c.what;
    // The bytes are moved aside unchanged, so the player's damaged progress can still be examined.
    EXPECT_EQ(ReadBytes(DataFile("Levels.gd.damaged")), c.bytes) << c.what;
    ASSERT_EQ(log.lines().size(), 1u) << c.what;
    EXPECT_THAT(log.lines()[0], HasSubstr(DataFile("Levels.gd").string() + " is damaged (")) << c.what;
    StartAfresh();
  }
}

TEST_F(LevelProgressTest, ResetDataForgetsTheSettingsAndTheProgress) {
  Store(SaveFileFormat::ReadLevels(ReadBytes(Fixture("Levels_progress.gd"))));
  world->prefs().SetInt("WasTrained", 1);
  world->prefs().SetString("bestlevel", "0.4");
  LevelProgressManager& progress = Start();
  ASSERT_EQ(progress.GetAllCollectedStars(), 9);

  // Memory and file differ after this call: the manager holds a rebuilt campaign with Desert/1
  // open, while the file holds an empty list.
  progress.ResetData();

  EXPECT_FALSE(world->prefs().HasKey("WasTrained"));
  EXPECT_FALSE(world->prefs().HasKey("bestlevel"));
  EXPECT_EQ(progress.GetAllCollectedStars(), 0);
  EXPECT_THAT(OpenLevels(progress.worlds), ElementsAre("Desert/1"));
  EXPECT_TRUE(Stored().empty());
}

TEST_F(LevelProgressTest, ASecondManagerGoesAndTheFirstStaysAcrossSceneLoads) {
  LevelProgressManager& first = Start();
  Place<LevelProgressManager>("Another");
  // The extra frame lets the second manager's removal take effect before the managers are counted.
  world->Step(0.02);

  EXPECT_EQ(LevelProgressManager::instance.get(), &first);
  EXPECT_EQ(world->FindAll<LevelProgressManager>(), std::vector<LevelProgressManager*>{&first});
  EXPECT_EQ(first.object().scene(), &world->scenes().keepAcrossLoads());
}

}  // namespace
}  // namespace grombolt::test
