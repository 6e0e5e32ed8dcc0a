/*
 * Checks the circle in which a fallen tank can be brought back: a partner standing inside fills
 * the progress, an empty circle counts down to the loss of the tank, and a stored resurrection
 * ends the wait at once. The first tests run one world outside a room and move the partner by
 * setting its position, measuring in game time. Later ones fell tanks on two connected clients, or
 * a bot in a room with one player, and wait for the circles to appear. The stock of stored
 * resurrections is static and so shared by all worlds and tests in the process, which is why each
 * fixture sets it before use.
 */
#include <functional>
#include <string>

#include "PickupWorlds.h"
#include "game/campaign/MenuInGame.h"
#include "game/campaign/SaveLoad.h"
#include "game/coop/BotTank.h"
#include "game/coop/ResurrectionCoop.h"
#include "media/ui/EventSystem.h"
#include "platform/input.h"

namespace grombolt::test {
namespace {

constexpr float kFrame = HeadlessWorld::kFrame;
const Vector3 kFallen{0, 0, 12};
const Vector3 kAway{0, 0, -12};

// One world out of any room, where every circle is this client's own: the fallen tank A lies in
// its circle and its partner B waits outside.
class ResurrectionTest : public CoopWorldsTest {
 protected:
  void SetUp() override {
    CoopWorldsTest::SetUp();
    // Set again for each test, because a value spent by an earlier test would otherwise carry
    // over.
    SaveLoad::savesCollection.CountRes = 1;
    peer = &AddPeer();
    peer->Read(R"([{"name": "A", "template": "Tanks/HeroCoop", "position": [0, 0, 12]},
                  {"name": "B", "template": "Tanks/HeroCoop", "position": [0, 0, -12]}])");
    peer->Step();
    for (const char* name : {"A", "B"}) peer->Get<HeroCoop>(name).CancelScheduled("CheckBotGame");
    fallen = &peer->Get<HeroCoop>("A");
    // An odd full health shows the rounding: 7 / 2 must come back as 3.
    fallen->SetMaxCountHealth(7);
    fallen->countHealth = 0;
    // A fallen tank is an inactive object with no health, and Revived() looks at nothing but the
    // active flag.
    fallen->object().SetActive(false);
  }

  // A circle for the fallen tank, or, with `forBot`, for a fallen bot.
  ResurrectionCoop& PutCircle(bool forBot = false) {
    Object* made = peer->world->Spawn(peer->world->LoadResource("ResCircle"), {kFallen.x, -0.54f, kFallen.z}, Quaternion(0, 0, 0, 0));
    auto& circle = *made->GetComponent<ResurrectionCoop>();
    if (forBot) {
      // B itself stays active here. The circle just needs a bot to belong to, and its tank stays
      // unset, which is how a bot's circle is told from a player's.
      circle.bot = peer->Get<HeroCoop>("B").GetComponent<BotTank>();
    } else {
      circle.tank = fallen;
    }
    // The owner is assigned before this step, so the circle already knows whom it is for when its
    // first frame runs.
    peer->Step();
    return circle;
  }
  Object* Circle() const { return peer->world->Find("ResCircle"); }
  // The tank jumps rather than drives, so the circle can notice it no earlier than a later step.
  // This is why tests that need exact times step twice after entering.
  void Enter() { peer->Get<HeroCoop>("B").transform().SetPosition(kFallen); }
  void Leave() { peer->Get<HeroCoop>("B").transform().SetPosition(kAway); }
  // Game seconds until `done` holds, at most `limit`.
  float SecondsUntil(const std::function<bool()>& done, float limit = 30) {
    // If the condition never holds, the result is about the limit, so a timeout appears as a wrong
    // number in the caller's comparison rather than as a failure here.
    const float start = peer->world->time().time();
    peer->StepUntil(done, limit);
    return peer->world->time().time() - start;
  }
  bool Revived() const { return fallen->object().activeSelf(); }
  bool ControlShown(const ResurrectionCoop& circle) const {
    // The text may be missing altogether, and a parent that is switched off hides it while its own
    // flag stays on, so the whole hierarchy is asked.
    return circle.textCountRes && circle.textCountRes->object().activeInHierarchy();
  }

  CoopPeer* peer = nullptr;
  HeroCoop* fallen = nullptr;
};

TEST_F(ResurrectionTest, APartnerInsideForFiveSecondsInARowBringsTheTankBackAtHalfHealth) {
  PutCircle();
  Enter();
  const float took = SecondsUntil([&] { return Revived(); });
  // Three frames of tolerance cover the delay until the entry is noticed and the rounding of time
  // to whole frames.
  EXPECT_NEAR(took, 5, 3 * kFrame);
  EXPECT_EQ(fallen->countHealth, 3) << "7 / 2, rounded down";
  peer->Step();
  EXPECT_EQ(Circle(), nullptr);
  EXPECT_NE(peer->world->Find("ResurrectionFx"), nullptr);
}

TEST_F(ResurrectionTest, APartnerAlreadyStandingThereWhenTheCircleAppearsCounts) {
  // The partner stands still from before the circle exists, so no movement into it can announce
  // the partner.
  Enter();
  peer->Step(2);
  ResurrectionCoop& circle = PutCircle();
  peer->StepSeconds(1);
  // currentTime runs down from 5, so one second inside leaves 4, while the countdown keeps its
  // full 15. The filled part should be near 1 / 5 = 0.2, and the bound of 0.15 leaves room for a
  // few frames.
  EXPECT_NEAR(circle.currentTime, 4, 3 * kFrame);
  EXPECT_NEAR(circle.timeBeforeDeath, 15, 3 * kFrame);
  EXPECT_GT(circle.image->fillAmount, 0.15f);
}

TEST_F(ResurrectionTest, LeavingDrainsTheProgressFiveTimesAsFastAndTheCountdownWaitsWhileSomeoneIsInside) {
  ResurrectionCoop& circle = PutCircle();
  peer->StepSeconds(1);
  Enter();
  peer->Step(2);
  // Read after the entry has been noticed. The countdown has run for about a second by then and
  // stands near 14, so a reset to 15 would also break the equality below.
  const float countdownAtEntry = circle.timeBeforeDeath;
  peer->StepSeconds(3);
  EXPECT_EQ(circle.timeBeforeDeath, countdownAtEntry) << "the countdown does not run while someone is inside";
  EXPECT_NEAR(circle.currentTime, 2, 3 * kFrame);
  Leave();
  const float drained = SecondsUntil([&] { return circle.currentTime >= circle.maxresTime; });
  // Three seconds inside brought currentTime from 5 to 2. Draining those 3 seconds at five times
  // the speed takes 3 / 5 = 0.6 s.
  EXPECT_NEAR(drained, 0.6f, 3 * kFrame);
  EXPECT_LT(circle.timeBeforeDeath, countdownAtEntry) << "the countdown runs again";
  EXPECT_FALSE(Revived());
}

TEST_F(ResurrectionTest, NobodyInsideForFifteenSecondsLosesTheTank) {
  PutCircle();
  const float took = SecondsUntil([&] { return !peer->world->Find("A") && !Circle(); });
  EXPECT_NEAR(took, 15, 3 * kFrame);
}

TEST_F(ResurrectionTest, ABotsCircleRunsOutWithoutASoundAndShowsNoStock) {
  ResurrectionCoop& circle = PutCircle(true);
  EXPECT_FALSE(ControlShown(circle));
  // The limit of 16 lies just past the 15 second countdown, so a circle that stays too long fails
  // the next check.
  SecondsUntil([&] { return !Circle(); }, 16);
  EXPECT_EQ(Circle(), nullptr);
  EXPECT_NE(peer->world->Find("B"), nullptr) << "nothing is sent for a bot";
}

TEST_F(ResurrectionTest, TheEffectPlaysOnlyWhileTimeIsLeft) {
  ResurrectionCoop& circle = PutCircle();
  circle.StopAllRoutines();  // its countdown would end it at 0
  struct Case {
    float timeBeforeDeath;
    bool shown;
  };
  for (const Case& c : {Case{0, false}, Case{-0.01f, false}, Case{0.01f, true}}) {
    circle.timeBeforeDeath = c.timeBeforeDeath;
    circle.PlayResurrectionFx();
    EXPECT_EQ(peer->world->Find("ResurrectionFx") != nullptr, c.shown) << c.timeBeforeDeath;
    // Each case must start without an effect, or one left from before would be taken for a new
    // one.
    if (Object* fx = peer->world->Find("ResurrectionFx")) peer->world->Destroy(*fx);
    peer->Step();
  }
}

TEST_F(ResurrectionTest, TheCountdownIsShownInWholeSecondsHalvesToEven) {
  struct Case {
    float seconds;
    const char* text;
  };
  // 14.5 and 13.5 both lie halfway and both go to the even 14. For the same reason 0.5 shows as 0
  // while time is still left, and 0.51 shows as 1.
  const Case cases[] = {{15, "15"}, {14.5f, "14"}, {13.5f, "14"}, {2.49f, "2"}, {0.5f, "0"}, {0.51f, "1"}, {0, "0"}};
  for (const Case& c : cases) EXPECT_EQ(ResurrectionCoop::WholeSeconds(c.seconds), c.text) << c.seconds;
}

// The ways a fallen player reaches the self-resurrection control.
struct Press {
  const char* name;
  std::function<void(CoopPeer&)> press;
};

void PressKey(CoopPeer& peer, Key key) {
  // Press and release get a step each, so one frame sees the key go down and another sees it come
  // up. The key is then free to be pressed again by a later call.
  Input::Of(*peer.world).Queue({InputEvent::Type::KeyDown, key, 0, 0, {}});
  peer.Step();
  Input::Of(*peer.world).Queue({InputEvent::Type::KeyUp, key, 0, 0, {}});
  peer.Step();
}

void PressPad(CoopPeer& peer, GamepadButton button) {
  InputEvent event;
  // The pad is announced before its button goes down, in the same queue, so a first press works
  // without any earlier setup. The one event object is reused, and the release keeps the button
  // set for the press.
  event.type = InputEvent::Type::GamepadAdded;
  Input::Of(*peer.world).Queue(event);
  event.type = InputEvent::Type::GamepadButtonDown;
  event.padButton = button;
  Input::Of(*peer.world).Queue(event);
  peer.Step();
  event.type = InputEvent::Type::GamepadButtonUp;
  Input::Of(*peer.world).Queue(event);
  peer.Step();
}

// Each way steps the world itself, so its effect can be checked as soon as the call returns.
const Press kPresses[] = {
    {"click", [](CoopPeer& p) { p.world->FindSystem<EventSystem>()->Press("ResCircle/Screen/SelfRes"); p.Step(); }},
    {"key R", [](CoopPeer& p) { PressKey(p, Key::R); }},
    {"gamepad Y", [](CoopPeer& p) { PressPad(p, GamepadButton::Y); }},
};

TEST_F(ResurrectionTest, SelfResurrectionSpendsAStoredOneAndDoesNothingWithNoneLeft) {
  for (const Press& press : kPresses) {
    // The round before spent the stock and revived the tank, so both are put back before the next
    // circle is made.
    SaveLoad::savesCollection.CountRes = 1;
    fallen->countHealth = 0;
    fallen->object().SetActive(false);
    ResurrectionCoop& circle = PutCircle();
    ASSERT_TRUE(ControlShown(circle)) << press.name;
    EXPECT_EQ(circle.textCountRes->text, "1") << press.name;
    press.press(*peer);
    EXPECT_TRUE(Revived()) << press.name;
    EXPECT_EQ(fallen->countHealth, 3) << press.name;
    EXPECT_EQ(SaveLoad::savesCollection.CountRes, 0) << press.name;
    // The circle has to be gone before the next round, since the click and Circle() both find it
    // by name.
    peer->Step();
    EXPECT_EQ(Circle(), nullptr) << press.name;
  }

  // With the stock spent, the control does nothing and the countdown goes on.
  fallen->object().SetActive(false);
  ResurrectionCoop& circle = PutCircle();
  EXPECT_EQ(circle.textCountRes->text, "0");
  const float before = circle.timeBeforeDeath;
  // The three ways step the world 1 + 2 + 2 = 5 frames between them, which is enough for the
  // countdown to have moved below its earlier value.
  for (const Press& press : kPresses) press.press(*peer);
  EXPECT_FALSE(Revived());
  EXPECT_EQ(SaveLoad::savesCollection.CountRes, 0);
  EXPECT_LT(circle.timeBeforeDeath, before);
  EXPECT_NE(Circle(), nullptr);
}

TEST_F(ResurrectionTest, AWonCoopBattleRemovesEveryCircle) {
  PutCircle();
  PutCircle(true);
  peer->Read(R"([{"name": "Menu", "components": [{"kind": "MenuInGame"}]}])");
  peer->Step();
  MenuInGame::isCoop = true;
  peer->Get<MenuInGame>("Menu").Win();
  // The flag is static, so it is cleared straight after the call and does not reach later tests.
  MenuInGame::isCoop = false;
  Enter();
  // Six seconds is longer than the five a revival needs, so a circle that had survived the win
  // would have brought the tank back by now.
  peer->StepSeconds(6);
  EXPECT_TRUE(peer->world->FindAll<ResurrectionCoop>(true).empty());
  EXPECT_FALSE(Revived()) << "a fallen tank is not brought back after the win";
}

// ---- two clients ------------------------------------------------------------------------------

class ResurrectionNetTest : public PickupWorldsTest {
 protected:
  void SetUp() override {
    PickupWorldsTest::SetUp();
    // Both worlds read this same number, so whether the control is shown must depend on who owns
    // the circle and not on the stock.
    SaveLoad::savesCollection.CountRes = 2;
    MeetInArena();
  }
  static std::vector<ResurrectionCoop*> Circles(const CoopPeer& peer) { return peer.world->FindAll<ResurrectionCoop>(true); }
  static bool ControlShown(const ResurrectionCoop& circle) {
    return circle.textCountRes && circle.textCountRes->object().activeInHierarchy();
  }
};

TEST_F(ResurrectionNetTest, TheStockIsShownOnlyToTheFallenPlayerAndTheCopyFollowsTheOwnersStream) {
  joiner->hero(1).TakeDamage(100, nullptr);
  ASSERT_TRUE(StepUntil([&] { return Circles(*master).size() == 1 && Circles(*joiner).size() == 1; }));
  StepFrames(3);
  ResurrectionCoop& own = *Circles(*joiner).front();
  ResurrectionCoop& copy = *Circles(*master).front();
  EXPECT_TRUE(ControlShown(own));
  EXPECT_EQ(own.textCountRes->text, "2");
  EXPECT_FALSE(ControlShown(copy)) << "never on the partner's client";
  // The start value is 15, so a copy below 14 has followed more than a second of counting. The
  // half second allowed below covers the delay of the stream.
  ASSERT_TRUE(StepUntil([&] { return copy.timeBeforeDeath < 14; }));
  EXPECT_NEAR(copy.timeBeforeDeath, own.timeBeforeDeath, 0.5f);
}

TEST_F(ResurrectionNetTest, BothTanksFallenBothPlayersLose) {
  LogCapture log;
  master->hero(0).TakeDamage(100, nullptr);
  joiner->hero(1).TakeDamage(100, nullptr);
  // Each client holds two circles, its own and a copy of the partner's.
  ASSERT_TRUE(StepUntil([&] { return Circles(*master).size() == 2 && Circles(*joiner).size() == 2; }));
  // Nobody is left to stand in either circle: both countdowns run out (shortened on the owners, to
  // keep to the test's real-time limit).
  for (CoopPeer* peer : {master, joiner}) {
    // Shortening the owner's circle is enough, because the copy takes its time from the owner.
    // Each circle has one owner, so none is changed twice.
    for (ResurrectionCoop* circle : Circles(*peer))
      if (circle->view->IsMine()) circle->timeBeforeDeath = 1;
  }
  ASSERT_TRUE(StepUntil([&] { return Circles(*master).empty() && Circles(*joiner).empty(); }));
  // "Death" through each tank's view: gone on both clients, and the owner's game-over started. The
  // two worlds of this process share the battle controller's static instance, so the game-over is
  // seen once here.
  ASSERT_TRUE(StepUntil([&] { return master->world->FindAll<HeroCoop>(true).empty() && joiner->world->FindAll<HeroCoop>(true).empty(); }));
  EXPECT_TRUE(log.Contains("ended: lose"));
}


// ---- a bot game -------------------------------------------------------------------------------

// Alone in the room: the second tank goes to the bot, which falls into a circle of its own.
class BotCircleTest : public CoopWorldsTest {
 protected:
  void SetUp() override {
    CoopWorldsTest::SetUp();
    SaveLoad::savesCollection.CountRes = 1;
    player = &AddPeer();
    // The order matters: connect, create the room, wait to be in it, load the level, wait for the
    // start. The bot is fetched last because the tanks come with the arena.
    Connect(*player);
    player->service->CreateRoom(coop::kPlayersPerRoom);
    ASSERT_TRUE(StepUntil([&] { return player->service->inRoom(); }));
    player->service->LoadLevel(kArena);
    ASSERT_TRUE(StepUntil([&] { return player->started(); }));
    bot = player->hero(1).GetComponent<BotTank>();
    ASSERT_TRUE(StepUntil([&] { return bot->isEnabled(); }));
    StepFrames(2);  // its start
  }
  ResurrectionCoop* Circle() const {
    const auto circles = player->world->FindAll<ResurrectionCoop>(true);
    return circles.empty() ? nullptr : circles.front();
  }

  CoopPeer* player = nullptr;
  BotTank* bot = nullptr;
};

TEST_F(BotCircleTest, TheFallenBotsCircleIsItsOwnAndThePlayerStandingInItBringsItBack) {
  const int full = bot->maxCountHealth();
  ASSERT_GT(full, 0);
  // The place is kept before the hit, so the player can later be put exactly where the bot went
  // down.
  const Vector3 fell = bot->transform().position();
  // One more than full health makes the hit fatal whatever full health the arena gives the bot.
  bot->TakeDamage(full + 1, nullptr);
  ASSERT_TRUE(StepUntil([&] { return Circle() != nullptr; }));
  StepFrames(2);
  ResurrectionCoop& circle = *Circle();
  EXPECT_EQ(circle.bot.get(), bot);
  EXPECT_EQ(circle.tank.get(), nullptr);
  EXPECT_FALSE(circle.textCountRes && circle.textCountRes->object().activeInHierarchy())
      << "no stored resurrection is offered for a bot";

  player->hero(0).transform().SetPosition(fell);
  ASSERT_TRUE(StepUntil([&] { return bot->object().activeSelf(); }));
  StepFrames(3);  // back on its feet after the next physics step
  // Whole-number division, as for a player's tank: an odd full health loses the half.
  EXPECT_EQ(bot->countHealth, full / 2);
  EXPECT_TRUE(StepUntil([&] { return Circle() == nullptr; }));
  // A revival by a partner standing inside costs nothing from the stock.
  EXPECT_EQ(SaveLoad::savesCollection.CountRes, 1);
}

}  // namespace
}  // namespace grombolt::test
