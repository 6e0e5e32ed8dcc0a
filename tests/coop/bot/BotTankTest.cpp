/*
 * Checks the computer-driven tank of a two-tank battle: how it picks and shoots targets, follows
 * its partner, fetches pickups, uses teleports, falls, is revived, and takes over from a player
 * who left. Each test describes a small arena as JSON text, reads it into a battle world and steps
 * frames until a state is reached or a time has passed. The base fixture waits for the bot game to
 * start by itself; the partner-game fixture cancels that check. Tests that go through several
 * arenas replace the whole world, and must run SetUp again before making the next one.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "BattleWorld.h"
#include "game/arena/Teleport.h"
#include "game/battle/BattleMenu.h"
#include "game/battle/GameManager.h"
#include "game/coop/BotTank.h"
#include "game/coop/HeroCoop.h"
#include "game/projectiles/BaseBullet.h"
#include "media/input/Input.h"

namespace grombolt {
namespace {

// Written as a JSON array, so it can be pasted straight into an object's position or size.
// std::to_string keeps six decimals, and anything finer is lost.
std::string Vec(Vector3 v) {
  return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}

// Stands in for the weapon pickup while the game has none of its own: the bot knows pickups only
// by their kind's name.
class WeaponStandIn : public Component {};

// Stands in for the in-battle menu: keeps what the partner's health bar was last set to.
class PartnerBarProbe : public Component, public BattleMenu {
 public:
  void Win() override {}
  void GameOver() override {}
  void RefreshCountEnemies(int count) override { (void)count; }
  void RefreshHealthBar(float percentage) override { (void)percentage; }
  void RefreshHealthBar2P(float percentage) override { partnerBar = percentage; }

  // Below any percentage the tests expect, so a bar that was never refreshed cannot pass for an
  // empty one at 0.
  float partnerBar = -1;
};

constexpr Vector3 kPlayerStart{0, 0, -6};
constexpr Vector3 kBotStart{0, 0, 6};

// A bot game on a floor of its own: the second tank is nobody's, so a second after the start it
// goes to the bot, which follows the first, the player's.
class BotTankTest : public ::testing::Test {
 protected:
  // Also called by hand after a test replaces the battle: the kinds are registered with the world,
  // and must be known before the arena's JSON names them.
  void SetUp() override {
    if (!battle.world->registry().Find("Weapon")) battle.world->registry().Register<WeaponStandIn>("Weapon");
    battle.world->registry().Register<PartnerBarProbe>("PartnerBarProbe");
  }

  // `more` are further objects of the arena, made with it (static ones shape the navigation mesh).
  void MakeArena(const std::vector<std::string>& more = {}) {
    // The last tank made is the player's: the bot's first.
    battle.Read(Arena(Tank("Hero2", kBotStart), Tank("Hero1", kPlayerStart), more));
    // Held from the start: a fallen tank's object is inactive and no longer found by its path.
    bot_ = &battle.Get<BotTank>("Hero2");
    player_ = &battle.Get<HeroCoop>("Hero1");
    // Waits for the bot component to be switched on rather than for a fixed time. The limit of 2 s
    // leaves slack over the one second the hand-over takes.
    ASSERT_TRUE(battle.StepUntil([&] { return bot().isEnabled(); }, 2)) << "the bot game never started";
    battle.Step();
  }
  // The tanks are listed in the order given, and callers depend on it to decide which one is the
  // player's. The floor box is 1 high and centred at -0.5, so its top lies at y = 0, where the
  // tanks stand. Each extra object brings its own leading comma, so an empty list still gives
  // valid JSON.
  static std::string Arena(const std::string& firstTank, const std::string& secondTank, const std::vector<std::string>& more) {
    std::string list = std::string(kBattleCamera) +
                       R"(, {"name": "Menu", "components": [{"kind": "PartnerBarProbe"}]},
                            {"name": "GameManager", "components": [{"kind": "GameManager"}]},
                            {"name": "Floor", "position": [0, -0.5, 0], "components": [{"kind": "BoxCollider", "size": [80, 1, 80]}]},)" +
                       firstTank + "," + secondTank;
    for (const std::string& object : more) list += "," + object;
    return "[" + list + "]";
  }
  static std::string Tank(const std::string& name, Vector3 at) {
    return R"({"name": ")" + name + R"(", "template": "Tanks/HeroCoop", "position": )" + Vec(at) + "}";
  }
  // A plain box with no behaviour, so it neither moves nor shoots back. The box is 1.2 high with
  // its centre raised by 0.6, so an enemy placed at y = 0 rests on the floor. The layer matters as
  // well as the tag, because the search for targets goes by layer.
  static std::string Enemy(const std::string& name, Vector3 at) {
    return R"({"name": ")" + name + R"(", "tag": "Enemy", "layer": "Enemy", "position": )" + Vec(at) +
           R"(, "components": [{"kind": "BoxCollider", "center": [0, 0.6, 0], "size": [2, 1.2, 2]}]})";
  }
  // Unlike an enemy's, this box is centred on the position itself: a wall 2 high has to be placed
  // at y = 1 to stand on the floor.
  static std::string Wall(const std::string& name, Vector3 at, Vector3 size) {
    return R"({"name": ")" + name + R"(", "tag": "Wall", "layer": "Wall", "position": )" + Vec(at) +
           R"(, "components": [{"kind": "BoxCollider", "size": )" + Vec(size) + "}]}";
  }
  static std::string Pickup(const std::string& name, Vector3 at) {
    return R"({"name": ")" + name + R"(", "position": )" + Vec(at) + R"(, "components": [{"kind": "Weapon"}]})";
  }

  BotTank& bot() const { return *bot_; }
  HeroCoop& player() const { return *player_; }
  NavMeshAgent& agent() const { return *bot().agent; }
  Vector3 BotAt() const { return bot().transform().position(); }
  // Distance over the ground. Height is dropped because the pivots of tanks, teleports and agent
  // destinations need not lie at the same level.
  static float Flat(Vector3 a, Vector3 b) { return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

  // Shots that come into being over `seconds`, each counted once.
  int ShotsFiredOver(float seconds) {
    std::set<std::uint64_t> seen;
    // Adding a half rounds to the nearest frame; a bare cast would lose a whole frame when the
    // division lands just under an integer.
    int frames = static_cast<int>(seconds / HeadlessWorld::kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) {
      battle.Step();
      for (BaseBullet* shot : battle.world->FindAll<BaseBullet>()) {
        Handle h = shot->object().handle();
        // Index and generation are packed into one key, index in the upper 32 bits. The index
        // alone would not do: when a later shot reuses the slot of a spent one, only the
        // generation tells them apart.
        seen.insert(std::uint64_t{h.index} << 32 | h.generation);
      }
    }
    return static_cast<int>(seen.size());
  }

  BattleWorld battle;
  // Both pointers belong to the arena's world. Replacing the battle leaves them stale until
  // MakeArena sets them again, so bot() and player() must not be used in between.
  BotTank* bot_ = nullptr;
  HeroCoop* player_ = nullptr;
};

// Targets ----------------------------------------------------------------------------------------

TEST_F(BotTankTest, TheFirstEnemyFoundNeedsNoSightAndANearerOneReplacesItOnlyInSight) {
  // The bot at z = 6 looks along +X; the wall hides what stands beyond it at x > 4.
  const std::string wall = Wall("Wall", {4, 1, 6}, {1, 2, 10});
  // The wall is 1 thick around x = 4 and reaches from z = 1 to z = 11, so it cuts the straight
  // line from the bot at x = 0 to the enemy at x = 8.
  MakeArena({wall, Enemy("Hidden", {8, 0, 6})});
  EXPECT_EQ(bot().FindClosestObject(bot().attackRange), battle.world->Find("Hidden"))
      << "a lone enemy is the target even out of sight";

  battle = BattleWorld();
  SetUp();
  MakeArena({Enemy("Far", {-16, 0, 6}), Enemy("Near", {-8, 0, 6})});
  EXPECT_EQ(bot().FindClosestObject(bot().attackRange), battle.world->Find("Near")) << "both in sight: the nearer";

  battle = BattleWorld();
  SetUp();
  // The hidden enemy is 7 away and the visible one 16, so distance alone would choose the hidden
  // one. Only the sight check can keep the far one as target.
  MakeArena({wall, Enemy("Far", {-16, 0, 6}), Enemy("NearHidden", {7, 0, 6})});
  Object* far = battle.world->Find("Far");
  Object* hidden = battle.world->Find("NearHidden");
  // Which enemy the search lists first is the physics engine's order; whichever it is needs no
  // sight, and the hidden one never takes the place of a first one in sight.
  std::vector<Collider*> listed = PhysicsWorld::Of(*battle.world).OverlapSphere(BotAt(), BotTank::kArenaReach, bot().enemyLayer);
  ASSERT_EQ(listed.size(), 2u);
  // Follows the rule from the order found: if the hidden enemy is listed first it is taken unseen,
  // and the far one cannot replace it because it is not nearer. If the far one is first, the
  // hidden one fails the sight check.
  Object* expected = &listed.front()->object() == hidden ? hidden : far;
  EXPECT_EQ(bot().FindClosestObject(bot().attackRange), expected);
}

TEST_F(BotTankTest, AttackRangeLimitsTheSearchAndNoEnemyMeansNoTarget) {
  // The enemy is 12 from the bot, so a range of 5 misses it and one of 20 finds it.
  MakeArena({Enemy("Enemy", {-12, 0, 6})});
  EXPECT_EQ(bot().FindClosestObject(5), nullptr);
  EXPECT_NE(bot().FindClosestObject(20), nullptr);
  battle.world->Destroy(*battle.world->Find("Enemy"));
  battle.Step(2);
  EXPECT_FALSE(bot().closestTarget) << "the target went with the enemy";
  // The result tells whether the target changed, not whether there is one, so going from no target
  // to no target gives false.
  EXPECT_FALSE(bot().LookForTarget()) << "no change: none before, none now";
}

// Firing -----------------------------------------------------------------------------------------

TEST_F(BotTankTest, FiresEveryShootingDelayWhenASlotIsFreeAndOnlyAtWhatItSees) {
  struct Case {
    const char* what;
    bool hidden;
    int slots;
    float reload;
    int fires;  // in two seconds
  };
  // Over two seconds a delay of 0.2 s allows 10 volleys, provided a slot is free each time. With a
  // single slot that takes 1 s to reload, the reload is the longer wait and leaves 2.
  const Case cases[] = {
      {"slots always free: every 0.2 s", false, 10, 0.01f, 10},
      {"one slot of a second: the reload paces it", false, 1, 1, 2},
      {"behind a wall: nothing", true, 10, 0.01f, 0},
  };
  for (const Case& c : cases) {
    battle = BattleWorld();
    SetUp();
    std::vector<std::string> more = {Enemy("Enemy", {-12, 0, 6})};
    // Stands between the bot at x = 0 and the enemy at x = -12, and is long enough in z to cover
    // the line of fire.
    if (c.hidden) more.push_back(Wall("Wall", {-4, 1, 6}, {1, 2, 10}));
    MakeArena(more);
    bot().NewWeapon(HeroTank::TypeBullets::OneBounce, c.slots, c.reload);
    // Both muzzles fire at once with the basic weapon.
    int fires = ShotsFiredOver(2) / 2;
    // One volley either way is allowed, because the two-second window does not start in step with
    // the firing rhythm.
    EXPECT_NEAR(fires, c.fires, 1) << c.what;
  }
}

TEST_F(BotTankTest, ItsShotsFlyAtTheTargetWhereverItStands) {
  // Three quite different bearings from the bot at z = 6: along -X, along +Z, and diagonally back
  // past the player's side. A turret that kept one fixed heading would fail at least two of them.
  for (Vector3 enemy : {Vector3{-14, 0, 6}, Vector3{0, 0, 22}, Vector3{12, 0, -8}}) {
    battle = BattleWorld();
    SetUp();
    MakeArena({Enemy("Enemy", enemy)});
    int checked = 0;
    for (int frame = 0; frame < 150 && checked < 4; ++frame) {
      battle.Step();
      for (BaseBullet* shot : battle.world->FindAll<BaseBullet>()) {
        auto* body = shot->GetComponent<Rigidbody>();
        Vector3 toward = enemy - shot->transform().position();
        toward.y = 0;
        // Skips shots that are barely moving, whose direction means little, and shots within 3 of
        // the target, where a small sideways offset already turns the line to its centre by a
        // large angle.
        if (!body || body->velocity().sqrMagnitude() < 1 || toward.magnitude() < 3) continue;
        Vector3 flying = body->velocity();
        flying.y = 0;
        // A cosine of 0.95 allows about 18 degrees between the flight and the line to the target.
        EXPECT_GT(Vector3::Dot(flying.normalized(), toward.normalized()), 0.95f) << "at " << enemy.x << ", " << enemy.z;
        ++checked;
      }
    }
    // Without this the test would pass for a bot that never fired, since the loop would have had
    // nothing to compare.
    EXPECT_GT(checked, 0) << "no shot at " << enemy.x << ", " << enemy.z;
  }
}

// Movement ---------------------------------------------------------------------------------------

TEST_F(BotTankTest, FollowsThePartnerAtAboutItsStoppingDistancePlusSix) {
  MakeArena();
  // The stopping distance is read from the live agent, so the bound follows the tank's own
  // setting.
  const float reach = agent().stoppingDistance + BotTank::kFollowMargin;
  player().transform().SetPosition({-20, 0, -20});
  battle.StepSeconds(8);
  EXPECT_LT(Flat(BotAt(), player().transform().position()), reach + 1.5f);
  EXPECT_TRUE(bot().isAgentDestinationHero);
  // The partner may have been nudged since the point was drawn round it.
  EXPECT_LT(Flat(agent().destination(), player().transform().position()), reach + 1);
}

TEST_F(BotTankTest, ItsHullFacesWhereTheAgentTakesIt) {
  MakeArena();
  player().transform().SetPosition({-30, 0, -30});
  // The line from the tank's root to its nose gives the heading of the hull, whatever the agent or
  // the root itself is turned to.
  const Transform& nose = battle.Find("Hero2/Body/Model/Nose").transform();
  int checked = 0;
  for (int frame = 0; frame < 300; ++frame) {
    battle.Step();
    Vector3 velocity = agent().velocity();
    velocity.y = 0;
    // The first 100 frames are left for the hull to come round to the path. Below a speed of 3 the
    // heading is not compared, as the bot may be starting, stopping or turning.
    if (frame < 100 || velocity.magnitude() < 3) continue;
    Vector3 ahead = nose.position() - BotAt();
    ahead.y = 0;
    // A cosine of 0.9 allows about 26 degrees, which leaves room for the hull lagging in bends.
    EXPECT_GT(Vector3::Dot(ahead.normalized(), velocity.normalized()), 0.9f) << "frame " << frame;
    ++checked;
  }
  EXPECT_GT(checked, 20);
}

TEST_F(BotTankTest, HoldsTheFallenPartnersCircleHeavyAndFollowsAgainOnceItIsBack) {
  MakeArena();
  // Both values are kept before the fall because holding the circle overwrites them, and the end
  // of the test expects exactly these back.
  const float stopping = agent().stoppingDistance;
  const float mass = bot().rigBody->mass;
  player().NeedDamage(100);
  ASSERT_FALSE(player().object().activeSelf());
  ASSERT_TRUE(battle.StepUntil([&] { return !bot().isAgentDestinationHero; }, 2));
  EXPECT_EQ(agent().stoppingDistance, 0);
  EXPECT_EQ(bot().rigBody->mass, BotTank::kHoldingMass);
  battle.StepSeconds(6);
  // The player was never moved, so it fell at its start. With a stopping distance of 0 the bot
  // drives right onto the spot instead of halting short of it.
  EXPECT_LT(Flat(BotAt(), kPlayerStart), 0.5f) << "on the circle, where the partner fell";

  player().Ressurection();
  battle.Step(2);
  EXPECT_TRUE(bot().isAgentDestinationHero);
  EXPECT_EQ(agent().stoppingDistance, stopping);
  EXPECT_EQ(bot().rigBody->mass, mass);
}

TEST_F(BotTankTest, MovementEndsWhenThePartnerIsGoneForGood) {
  MakeArena();
  // The fall comes first and the object is destroyed afterwards, so the bot already has the circle
  // as its destination when the partner disappears.
  player().NeedDamage(100);
  battle.Step(2);
  battle.world->Destroy(player().object());
  // It finishes the way it was given, onto where the partner fell, and picks no other.
  battle.StepSeconds(6);
  Vector3 standing = BotAt();
  battle.StepSeconds(3);
  EXPECT_LT(Flat(BotAt(), standing), 0.3f) << "the bot stands";
}

// Weapons ----------------------------------------------------------------------------------------

TEST_F(BotTankTest, WithTheBasicWeaponItHeadsForTheFirstPickupUntilItHoldsAnother) {
  const Vector3 crate{20, 0, 20};
  MakeArena({Pickup("Crate", crate)});
  ASSERT_TRUE(battle.StepUntil([&] { return Flat(agent().destination(), crate) < 0.01f; }, 1));
  EXPECT_FALSE(bot().isAgentDestinationHero);

  bot().NewWeapon(HeroTank::TypeBullets::Triple, 3, 1);
  // The bot looks at its weapon only at intervals, so the change shows after the next look; the
  // extra 0.1 s makes sure that look has happened.
  battle.StepSeconds(BotTank::kWeaponLookInterval + 0.1f);
  EXPECT_TRUE(bot().isAgentDestinationHero) << "a special weapon ends the search";
  battle.StepSeconds(2);
  EXPECT_GT(Flat(agent().destination(), crate), 1) << "back to the partner";
}

TEST_F(BotTankTest, ASpecialWeaponOrNoPickupLeavesTheBotWithThePartner) {
  struct Case {
    const char* what;
    bool pickup;
    HeroTank::TypeBullets weapon;
  };
  const Case cases[] = {
      {"a pickup but a special weapon", true, HeroTank::TypeBullets::Power},
      {"the basic weapon but no pickup", false, HeroTank::TypeBullets::OneBounce},
  };
  const Vector3 crate{20, 0, 20};
  for (const Case& c : cases) {
    battle = BattleWorld();
    SetUp();
    std::vector<std::string> more;
    if (c.pickup) more.push_back(Pickup("Crate", crate));
    MakeArena(more);
    // Armed before its routines start again, as a tank handed over is.
    bot().NewWeapon(c.weapon, 3, 1);
    // The old routines are stopped before StartInit starts them again; otherwise two sets would
    // run side by side, and the first was begun with the basic weapon.
    bot().StopAllRoutines();
    bot().StartInit();
    // Checked on every frame and not just at the end, so that even a short detour towards the
    // crate fails.
    for (int i = 0; i < 150; ++i) {
      battle.Step();
      ASSERT_GT(Flat(agent().destination(), crate), 1) << c.what;
    }
    EXPECT_TRUE(bot().isAgentDestinationHero) << c.what;
  }
}

// Teleports --------------------------------------------------------------------------------------

class BotTeleportTest : public BotTankTest {
 protected:
  static constexpr Vector3 kA{-14, 0, -6};
  static constexpr Vector3 kB{-14, 0, 14};

  // The two teleports name each other as their link, so whichever one a tank enters, it comes out
  // at the other.
  void MakePair() {
    MakeArena({R"({"name": "A", "template": "Arena/Teleport", "position": )" + Vec(kA) +
                   R"(, "override": {"Teleport": {"linkTeleport": {"object": "B", "component": "Teleport"}}}})",
               R"({"name": "B", "template": "Arena/Teleport", "position": )" + Vec(kB) +
                   R"(, "override": {"Teleport": {"linkTeleport": {"object": "A", "component": "Teleport"}}}})"});
  }
};

TEST_F(BotTeleportTest, CanTeleportOnlyThroughAPositionThePartnerUsed) {
  MakePair();
  EXPECT_EQ(GameManager::botTank.get(), &bot());
  EXPECT_FALSE(bot().CanTeleport(kA)) << "nothing recorded";
  bot().SetTeleportPosition(kA);
  EXPECT_TRUE(bot().CanTeleport(kA));
  // The position has to match the recorded one closely: a thousandth of a unit off is already
  // refused.
  EXPECT_FALSE(bot().CanTeleport(kA + Vector3{1e-3f, 0, 0}));
  EXPECT_FALSE(bot().CanTeleport(kB));
}

TEST_F(BotTeleportTest, ATeleportThePartnerDidNotUseNeverMovesTheBot) {
  MakePair();
  // Puts the bot right on the teleport without the partner having used it, so the recorded
  // positions are still empty and the teleport must leave it alone.
  agent().Warp(kA);
  battle.Step(3);
  EXPECT_LT(Flat(BotAt(), kA), 1) << "still at A";
  EXPECT_TRUE(agent().isEnabled());
}

TEST_F(BotTeleportTest, FollowsThePartnerThroughTheTeleportItTookOncePerUse) {
  MakePair();
  // Past the bot's first look for a weapon, which hands the destination back to the partner.
  battle.StepSeconds(BotTank::kFirstWeaponLook + 0.1f);
  player().transform().SetPosition(kA + Vector3{0, 0.1f, 0});
  battle.Step(2);
  ASSERT_LT(Flat(player().transform().position(), kB), 0.5f) << "the partner went through";
  ASSERT_EQ(bot().teleportPositions.size(), 1u);
  // What is recorded is where the teleport stands, and CanTeleport later compares against it, so
  // it has to be nearly exact.
  EXPECT_LT(Flat(bot().teleportPositions.front(), kA), 1e-4f);

  bool agentWasOff = false;
  ASSERT_TRUE(battle.StepUntil(
      [&] {
        // The agent is off only for a while during the passage, so the condition notes it on each
        // step; a look after the wait would find it on again.
        agentWasOff = agentWasOff || !agent().isEnabled();
        return bot().teleportPositions.empty();
      },
      20))
      << "the bot never went through";
  EXPECT_TRUE(agentWasOff) << "the teleport switched the agent off";
  EXPECT_TRUE(agent().isEnabled()) << "and the bot switched it on again at the far end";
  EXPECT_TRUE(bot().isAgentDestinationHero);
  EXPECT_LT(Flat(BotAt(), kB), 3) << "it came out at B";
  EXPECT_EQ(agent().stoppingDistance, 2);
}

// Falling and coming back ------------------------------------------------------------------------

TEST_F(BotTankTest, DamageIsLocalAndHealsWhenNegative) {
  MakeArena();
  const int full = bot().maxCountHealth();
  bot().TakeDamage(2, nullptr);
  EXPECT_EQ(bot().countHealth, full - 2);
  bot().TakeDamage(-1, nullptr);
  EXPECT_EQ(bot().countHealth, full - 1);
  EXPECT_TRUE(bot().object().activeSelf());
  // After -2 and +1 the bot has full - 1 left, so this hit takes it to exactly 0: with a full
  // health of 5 it goes 5, 3, 4, 0.
  bot().TakeDamage(full - 1, nullptr);
  EXPECT_EQ(bot().countHealth, 0);
  EXPECT_FALSE(bot().object().activeSelf()) << "exactly 0 falls";
}

TEST_F(BotTankTest, ThePartnersBarShowsTheBotsHealthHitAndRevived) {
  MakeArena();
  const PartnerBarProbe& menu = battle.Get<PartnerBarProbe>("Menu");
  // The percentages below are worked out for a full health of 5: 3 left of 5 is 60, and 2 of 5 is
  // 40. A different full health should stop the test here.
  ASSERT_EQ(bot().maxCountHealth(), 5);
  bot().TakeDamage(2, nullptr);
  EXPECT_FLOAT_EQ(menu.partnerBar, 60);
  bot().TakeDamage(3, nullptr);
  EXPECT_FLOAT_EQ(menu.partnerBar, 0);
  bot().Resurrection();
  battle.Step(2);
  EXPECT_FLOAT_EQ(menu.partnerBar, 40) << "half of 5, rounded down, of 5";
}

TEST_F(BotTankTest, RevivedItComesBackAtHalfItsFullHealthWithItsRoutinesRunning) {
  MakeArena({Enemy("Enemy", {-12, 0, 6})});
  const int full = bot().maxCountHealth();
  // More damage than the bot has health, so that the revival is seen to start from half the full
  // value and not from what the hit left over.
  bot().TakeDamage(full + 3, nullptr);
  ASSERT_FALSE(bot().object().activeSelf());
  // ShotsFiredOver counts any shot it finds in the world, so those still flying from before the
  // fall get a second to end first.
  battle.StepSeconds(1);
  EXPECT_EQ(ShotsFiredOver(1), 0) << "a fallen bot fires nothing";

  bot().Resurrection();
  battle.Step(2);
  EXPECT_TRUE(bot().object().activeSelf());
  EXPECT_EQ(bot().maxCountHealth(), full);
  EXPECT_EQ(bot().countHealth, full / 2);
  EXPECT_TRUE(agent().isEnabled());
  EXPECT_GT(ShotsFiredOver(1), 0) << "firing again";
  player().transform().SetPosition({-20, 0, -20});
  battle.StepSeconds(6);
  EXPECT_LT(Flat(BotAt(), player().transform().position()), agent().stoppingDistance + BotTank::kFollowMargin + 1.5f)
      << "following again";
}

// The partner leaving --------------------------------------------------------------------------

// Both tanks are players' here: nobody's tank waits for a bot game that never comes.
class PartnerGameTest : public BotTankTest {
 protected:
  // Leaves bot_ and player_ null, so tests on this fixture use partner_ and own_ instead of bot()
  // and player(). The step comes before the cancelling so that the tanks have started and their
  // check is there to cancel.
  void MakePartnerGame(const std::vector<std::string>& more = {}) {
    battle.Read(Arena(Tank("Partner", kBotStart), Tank("Own", kPlayerStart), more));
    partner_ = &battle.Get<HeroCoop>("Partner");
    own_ = &battle.Get<HeroCoop>("Own");
    battle.Step();
    partner_->CancelScheduled("CheckBotGame");
    own_->CancelScheduled("CheckBotGame");
  }
  HeroCoop* partner_ = nullptr;
  HeroCoop* own_ = nullptr;
};

TEST_F(PartnerGameTest, UnderAutoplayOnlyThePlayersOwnTankIsDriven) {
  // Set before the arena is read, so the tanks find autoplay on from their first frame.
  Input::Of(*battle.world).SetAutoplay(true);
  MakePartnerGame({R"({"name": "Enemy", "template": "Enemies/EnemyTank", "position": [-20, 0, 0]})"});
  bool ownDriven = false;
  for (int frame = 0; frame < 100; ++frame) {
    battle.Step();
    // Remembers whether the tank was driven on any frame, since it may well stand still on the
    // last one. The partner's copy has to stay still on all of them.
    ownDriven = ownDriven || own_->moveVec != Vector3::zero();
    ASSERT_EQ(partner_->moveVec, Vector3::zero()) << "the partner's copy is its owner's to drive";
  }
  EXPECT_TRUE(ownDriven);
}

TEST_F(PartnerGameTest, ThePartnersTankGoesOnUnderTheBotAsItWas) {
  MakePartnerGame();
  HeroCoop& partner = *partner_;
  HeroCoop& own = *own_;
  partner.NeedDamage(3);
  partner.NewWeapon(HeroTank::TypeBullets::Curve, 4, 0.5f);

  // The event goes to both tanks, by hand as no room is involved, and each decides for itself:
  // only the partner's copy switches from its player component to the bot.
  partner.OnPlayerLeftRoom(room::Player{});
  own.OnPlayerLeftRoom(room::Player{});
  BotTank& taken = *partner.GetComponent<BotTank>();
  ASSERT_TRUE(taken.isEnabled());
  EXPECT_FALSE(partner.isEnabled());
  EXPECT_FALSE(own.GetComponent<BotTank>()->isEnabled()) << "the player's own tank stays the player's";
  battle.Step();
  // 5 less the 3 taken before the hand-over. A bot that set itself up afresh would show 5 here,
  // and one that took the remainder as its maximum would fail the next check.
  EXPECT_EQ(taken.countHealth, 2);
  EXPECT_EQ(taken.maxCountHealth(), 5) << "its full health is the tank's, not what was left of it";
  EXPECT_EQ(taken.typeBullet, HeroTank::TypeBullets::Curve);
  EXPECT_EQ(taken.countBulletsIndependent, 4);
  EXPECT_FLOAT_EQ(taken.reloadDuration, 0.5f);

  own.transform().SetPosition({-20, 0, -20});
  battle.StepSeconds(8);
  EXPECT_LT(Flat(taken.transform().position(), own.transform().position()), taken.agent->stoppingDistance + BotTank::kFollowMargin + 1.5f)
      << "the bot drives it after the player";
}

}  // namespace
}  // namespace grombolt
