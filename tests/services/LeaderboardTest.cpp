/*
 * Checks the path from signing in to a score on the board, using the local service that keeps a
 * profile file and a scores file in the data folder. The service answers in a later step of the
 * world, so a test calls Authenticate, steps once and then looks at the screen pieces and the
 * files. A successful sign-in reports the coop wins from the static savesCollection. The last
 * tests cover the byte form of that record and the leaderboard screen.
 */
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ServicesTest.h"
#include "backends/social/LocalProfileService.h"
#include "game/campaign/SaveLoad.h"
#include "game/services/LeaderboardManager.h"
#include "game/services/LeaderboardUnit.h"
#include "game/services/LeaderboardUpdater.h"

namespace grombolt::test {
namespace {

class LeaderboardTest : public ServicesTest {
 protected:
  // The record is static and shared by the whole process, so it is reset on both sides of a test
  // to keep its wins from leaking into others.
  LeaderboardTest() { SaveLoad::savesCollection = SavesCollection(); }
  ~LeaderboardTest() override { SaveLoad::savesCollection = SavesCollection(); }

  // The sign-in piece as a screen holds it: signed out to begin with.
  LeaderboardManager& PlaceSignIn() {
    LeaderboardManager& manager = world->CreateObject("SignIn").AddComponent<LeaderboardManager>();
    manager.signedInUI = &world->CreateObject("SignedIn", &manager.transform());
    manager.unsignedInUI = &world->CreateObject("SignedOut", &manager.transform());
    // Only the signed-in piece is switched off; the other one stays active as created, which gives
    // the signed-out state.
    manager.signedInUI->SetActive(false);
    world->Step(0.02);
    return manager;
  }
  void SignIn(LeaderboardManager& manager) {
    manager.Authenticate();
    world->Step(0.02);
  }
  // Both helpers check both pieces, so a screen that switched only one of them matches neither.
  static bool SignedInShown(const LeaderboardManager& m) { return m.signedInUI->activeSelf() && !m.unsignedInUI->activeSelf(); }
  static bool SignedOutShown(const LeaderboardManager& m) { return !m.signedInUI->activeSelf() && m.unsignedInUI->activeSelf(); }
  // A missing file makes parse throw, so a test that expects no scores checks for the file instead
  // of reading it.
  nlohmann::json ReadJson(const char* file) const { return nlohmann::json::parse(std::ifstream(data / file)); }
  nlohmann::json Board() const { return ReadJson(LocalProfileService::kScoresFile)[LeaderboardManager::kLeaderboardId]; }
};

TEST_F(LeaderboardTest, SigningInShowsTheSignedInPieceAndReportsTheCoopWinsOnce) {
  SaveLoad::savesCollection.CountWins = 7;
  LeaderboardManager& manager = PlaceSignIn();
  manager.Authenticate();
  EXPECT_TRUE(SignedOutShown(manager));  // the service answers in a later frame
  world->Step(0.02);
  EXPECT_TRUE(SignedInShown(manager));
  const std::string id = ReadJson(LocalProfileService::kProfileFile)["id"];
  EXPECT_EQ(GameService::Of(*world).localUserId(), id);
  EXPECT_EQ(Board()["latest"], 7);
  EXPECT_EQ(Board()["user"], id);

  SaveLoad::IncreaseWins();
  world->Step(0.02);
  EXPECT_EQ(Board()["reports"], 1);  // a win alone reports nothing
}

TEST_F(LeaderboardTest, TheProfileAndTheBestScoreOutliveTheGame) {
  SaveLoad::savesCollection.CountWins = 9;
  SignIn(PlaceSignIn());
  const nlohmann::json first = ReadJson(LocalProfileService::kProfileFile);
  Restart();
  SaveLoad::savesCollection.CountWins = 4;
  SignIn(PlaceSignIn());
  EXPECT_EQ(ReadJson(LocalProfileService::kProfileFile), first);
  // The second run reports fewer wins: 9 and then 4. The latest score follows down to 4, the best
  // stays at 9, and the count of reports goes on to 2 across the restart.
  EXPECT_EQ(Board()["latest"], 4);
  EXPECT_EQ(Board()["best"], 9);
  EXPECT_EQ(Board()["reports"], 2);
}

TEST_F(LeaderboardTest, AFailedSignInChangesNothingAndReportsNothing) {
  std::filesystem::create_directories(data / "social");
  // An id of the wrong type, an empty id and text that is no JSON must each fail the sign-in.
  for (const char* profile : {R"({"id": 5})", R"({"id": ""})", "not json"}) {
    SCOPED_TRACE(profile);
    std::ofstream(data / LocalProfileService::kProfileFile) << profile;
    // The profile is written before the new world exists, so its service meets the bad file from
    // the beginning.
    Restart();
    LogCapture log;
    LeaderboardManager& manager = PlaceSignIn();
    SignIn(manager);
    EXPECT_TRUE(SignedOutShown(manager));
    EXPECT_FALSE(std::filesystem::exists(data / LocalProfileService::kScoresFile));
    EXPECT_TRUE(log.Contains("profile.json"));
  }
}

TEST_F(LeaderboardTest, AScoreWhileNobodyIsSignedInIsDropped) {
  LogCapture log;
  LeaderboardManager::ReportScore(*world);
  world->Step(0.02);
  EXPECT_FALSE(std::filesystem::exists(data / LocalProfileService::kScoresFile));
  EXPECT_TRUE(log.Contains("nobody is signed in"));
}

TEST_F(LeaderboardTest, SigningOutSwitchesTheScreenBack) {
  LeaderboardManager& manager = PlaceSignIn();
  SignIn(manager);
  // Set to true first so that the check below proves SignOut clears it. No step follows, since
  // signing out has to take effect at once.
  LeaderboardManager::syncWithCloud = true;
  manager.SignOut();
  EXPECT_TRUE(SignedOutShown(manager));
  EXPECT_FALSE(LeaderboardManager::syncWithCloud);
}

// A service that answers only when the test says so.
class LateService : public GameService {
 public:
  void Authenticate(std::function<void(bool)> done) override { answer = std::move(done); }
  // Counts the call and drops `done`, so a report to this service never completes.
  void ReportScore(std::int64_t, const std::string&, std::function<void(bool)>) override { ++reports; }
  std::string localUserId() const override { return {}; }
  std::function<void(bool)> answer;
  int reports = 0;
};

TEST_F(LeaderboardTest, AnAnswerAfterTheScreenWentIsDropped) {
  // Added before the sign-in piece, so that the manager finds this service and its answer can be
  // held back.
  auto& service = world->AddSystem(std::make_unique<LateService>());
  LeaderboardManager& manager = PlaceSignIn();
  manager.Authenticate();
  world->Destroy(manager.object());
  // The step carries out the destruction. `manager` refers to a component that is gone from here
  // on and must not be used.
  world->Step(0.02);
  // Even a successful answer must do nothing now; with the screen alive it would have led to a
  // report.
  service.answer(true);
  EXPECT_EQ(service.reports, 0);
}

TEST(LeaderboardRecordTest, TheResourcesRecordGoesToBytesAndBack) {
  SavesCollection record;
  record.CountWins = 12;
  // Zero differs from the default of 2, so this shows that a stored zero is kept and not taken for
  // a missing value.
  record.CountDH = 0;
  record.CountRes = 5;
  EXPECT_EQ(LeaderboardManager::GetCollection(LeaderboardManager::GetBinary(record)), record);
  EXPECT_EQ(LeaderboardManager::GetCollection({}), SavesCollection());
  EXPECT_EQ(SavesCollection().CountDH, 2);
  EXPECT_EQ(SavesCollection().CountRes, 1);
  LogCapture log;
  const std::vector<std::uint8_t> garbage{1, 2, 3, 4};
  // Bytes that hold no record give the defaults, like empty input, but leave a message in the log.
  EXPECT_EQ(LeaderboardManager::GetCollection(garbage), SavesCollection());
  EXPECT_TRUE(log.Contains("no resources record"));
}

TEST_F(LeaderboardTest, TheLeaderboardScreenHidesItsRowsAtStart) {
  Object& screen = world->CreateObject("Leaderboard");
  LeaderboardUpdater& updater = screen.AddComponent<LeaderboardUpdater>();
  std::vector<Object*> rows;
  for (const char* name : {"Row1", "Row2"}) {
    rows.push_back(&world->CreateObject(name, &screen.transform()));
    rows.back()->AddComponent<LeaderboardUnit>();
  }
  // The rows were added after the updater, so it has to look for them when it starts, in this
  // step. It must find both among the children and switch them off.
  world->Step(0.02);
  EXPECT_EQ(updater.leaderboardUnits.size(), 2u);
  for (Object* row : rows) EXPECT_FALSE(row->activeSelf());
}

}  // namespace
}  // namespace grombolt::test
