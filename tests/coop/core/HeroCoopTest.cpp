/*
 * Checks what a co-op tank does by itself and what it does only on its owner's word. The joiner is
 * the one game copy: it owns tank 1, while tank 0 belongs to a raw master that sends calls and
 * streams on the test's behalf. What the joiner sends back is looked up in the master's record of
 * calls. Arrival times vary, so an expected effect is waited for with StepUntil, while something
 * that must not happen gets a fixed number of frames to show itself.
 */
#include <chrono>

#include "CoopWorlds.h"
#include "engine/Log.h"
#include "game/campaign/MenuInGame.h"
#include "game/coop/BotTank.h"

namespace grombolt::test {
namespace {

class HeroCoopTest : public CoopWorldsTest {
 protected:
  void SetUp() override {
    CoopWorldsTest::SetUp();
    joiner = &JoinerOfRawMaster(master);
    ASSERT_NE(joiner->exchanger(), nullptr);
    HandOutAndGo(master, *joiner);
    partner_ = &joiner->hero(0);
  }

  // The first tank is handed to player 1, the raw master: on the joiner it is the partner's copy,
  // driven only by what the master sends.
  // Held from the start: a fallen tank's object is inactive and no longer found by its path.
  HeroCoop& partner() const { return *partner_; }
  // Only sends: the call reaches the joiner during later steps, so a test must step before it
  // looks for the effect.
  void Call(const std::string& method, const wire::Values& arguments) {
    master.client.SendCall(coop::kFirstHeroViewId, method, arguments);
  }

  RawPeer master;
  CoopPeer* joiner = nullptr;
  // Dangles once the tank is destroyed, so a test that expects this holds a Ref instead.
  HeroCoop* partner_ = nullptr;
};

TEST_F(HeroCoopTest, PartnerCopyCorrectsTowardTheStreamedPosition) {
  struct Case {
    float offset;
    float expectedOffset;
  };
  // Hard set at 2 and beyond, steps of 0.2 below, placed on it when closer than a step.
  const Case cases[] = {{2.0f, 2.0f}, {5.0f, 5.0f}, {1.0f, 0.2f}, {1.99f, 0.2f}, {0.1f, 0.1f}};
  const Vector3 base{0, 0, -6};
  for (const Case& c : cases) {
    partner().transform().SetPosition(base);
    // The movement comes first and the position second. Movement is along x and the offset along
    // z, so a change in z comes from the correction alone.
    const wire::Values update = {wire::Vector3{0.5f, 0, 0}, wire::Vector3{base.x, base.y, base.z + c.offset}};
    // Streams travel unreliably: an update that has not arrived within three seconds is taken as lost
    // and sent again (sooner, a late one on a busy machine could arrive as well and be applied twice).
    auto sent = std::chrono::steady_clock::now() - std::chrono::hours(1);
    // Dating the last send an hour back makes the first pass send at once.
    ASSERT_TRUE(StepUntil([&] {
      if (partner().transform().position().z != base.z) return true;
      if (std::chrono::steady_clock::now() - sent > std::chrono::seconds(3)) {
        master.client.SendStream(coop::kFirstHeroViewId, update);
        sent = std::chrono::steady_clock::now();
      }
      return false;
    })) << "offset " << c.offset;
    // Stepping stops at the first change, so one correction is measured: from z -6, offset 1.99
    // gives -5.8 and offset 5 gives -1.
    EXPECT_NEAR(partner().transform().position().z, base.z + c.expectedOffset, 0.01f) << "offset " << c.offset;
    EXPECT_EQ(partner().moveVec, (Vector3{0.5f, 0, 0}));
  }
}

TEST_F(HeroCoopTest, NeedShootTurnsTheTurretBySub) {
  struct Case {
    Vector2 sub;
    float angle;
  };
  // The angles fit atan2(y, x) - 90 in degrees: (-1, 0) gives 180 - 90 = 90 and (0, -1) gives -90
  // - 90 = -180. Length does not matter: (30, 30) gives 45 - 90 = -45.
  const Case cases[] = {{{1, 0}, -90}, {{0, 1}, 0}, {{-1, 0}, 90}, {{0, -1}, -180}, {{30, 30}, -45}};
  for (const Case& c : cases) {
    // No case yields 999, so any change from it means the call has run.
    partner().angleTower = 999;
    Call(std::string(coop::call::kNeedShoot), {wire::Vector2{c.sub.x, c.sub.y}});
    ASSERT_TRUE(StepUntil([&] { return partner().angleTower != 999; }));
    EXPECT_NEAR(partner().angleTower, c.angle, 1e-3f) << "sub " << c.sub.x << ", " << c.sub.y;
  }
}

TEST_F(HeroCoopTest, NeedDamageAppliesTheOwnersDamageAndHealsWhenNegative) {
  struct Case {
    int damage;
    int health;
    bool falls;
  };
  // From 5 health: a negative value heals past the maximum, exactly 0 falls.
  const Case cases[] = {{-2, 7, false}, {2, 3, false}, {5, 0, true}};
  for (const Case& c : cases) {
    // Keeps the cases independent of their order: one placed after a fall would otherwise hit an
    // inactive tank.
    partner().object().SetActive(true);
    // 5 also marks the call as not yet run, so a case with damage 0 would wait in vain.
    partner().countHealth = 5;
    Call(std::string(coop::call::kNeedDamage), {std::int32_t{c.damage}});
    ASSERT_TRUE(StepUntil([&] { return partner().countHealth != 5; })) << "damage " << c.damage;
    EXPECT_EQ(partner().countHealth, c.health) << "damage " << c.damage;
    EXPECT_EQ(!partner().object().activeSelf(), c.falls) << "damage " << c.damage;
  }
  // A fallen tank takes no more damage.
  Call(std::string(coop::call::kNeedDamage), {std::int32_t{1}});
  // The last case left the tank at 0, so a call that counted would show as -1.
  StepFrames(30);
  EXPECT_EQ(partner().countHealth, 0);
}

TEST_F(HeroCoopTest, OnlyTheOwnerDecidesWhatHitsItsTank) {
  HeroCoop& own = joiner->hero(1);

  partner().TakeDamage(3, nullptr);
  EXPECT_EQ(partner().countHealth, 5) << "a hit only the partner's client saw changes nothing";

  own.TakeDamage(2, nullptr);
  EXPECT_EQ(own.countHealth, 3) << "the owner's own call runs at once";
  ASSERT_TRUE(StepUntil([&] { return master.Heard("NeedDamage"); }));
  StepFrames(20);
  // The extra frames give a second call time to arrive. One would mean that the partner's hit was
  // sent as well, or the owner's sent twice.
  EXPECT_EQ(std::count(master.calls.begin(), master.calls.end(), "NeedDamage"), 1);
  EXPECT_EQ(partner().countHealth, 5);
}

TEST_F(HeroCoopTest, RessurectionBringsTheTankBackAtHalfHealthRoundedDown) {
  struct Case {
    int maxHealth;
    int health;
  };
  const Case cases[] = {{3, 1}, {6, 3}, {5, 2}};
  for (const Case& c : cases) {
    partner().SetMaxCountHealth(c.maxHealth);
    partner().countHealth = 0;
    // A non-zero movement shows that the revival clears it.
    partner().moveVec = {1, 0, 0};
    partner().object().SetActive(false);
    Call(std::string(coop::call::kRessurection), {});
    ASSERT_TRUE(StepUntil([&] { return partner().object().activeSelf(); })) << "maximum " << c.maxHealth;
    EXPECT_EQ(partner().countHealth, c.health) << "maximum " << c.maxHealth;
    EXPECT_EQ(partner().moveVec, Vector3::zero());
  }
}

TEST_F(HeroCoopTest, PartnerLeavingHandsItsTankToTheBotAsItWas) {
  Call(std::string(coop::call::kNeedDamage), {std::int32_t{3}});
  Call(std::string(coop::call::kNewWeapon), {wire::WeaponCode{2}, std::int32_t{4}, 0.5f});
  // Waits for the later of the two calls; the health check below relies on the damage having
  // arrived before it.
  ASSERT_TRUE(StepUntil([&] { return partner().typeBullet == HeroTank::TypeBullets::Curve; }));

  master.client.Disconnect();
  ASSERT_TRUE(StepUntil([&] { return !partner().isEnabled(); }));
  const BotTank& bot = *partner().GetComponent<BotTank>();
  EXPECT_TRUE(bot.isEnabled());
  // BotTank is a separate component with its own fields, so the handover must carry the values
  // across: health is 5 - 3 = 2.
  EXPECT_EQ(bot.countHealth, 2);
  EXPECT_EQ(bot.typeBullet, HeroTank::TypeBullets::Curve);
  EXPECT_EQ(bot.countBulletsIndependent, 4);
  EXPECT_FLOAT_EQ(bot.reloadDuration, 0.5f);

  const HeroCoop& own = joiner->hero(1);
  EXPECT_TRUE(own.isEnabled()) << "the player's own tank stays the player's";
  EXPECT_FALSE(own.GetComponent<BotTank>()->isEnabled());
}

TEST_F(HeroCoopTest, EachTanksHealthShowsOnItsOwnBarOfTheBattleScreen) {
  MenuInGame* menu = nullptr;
  ASSERT_TRUE(StepUntil([&] { return (menu = joiner->world->FindFirst<MenuInGame>()) != nullptr; }));
  StepFrames(2);
  auto barX = [](const Ref<RectTransform>& bar) { return bar->transform().localPosition().x; };
  const float ownAtFull = barX(menu->healthRectTransform);
  HeroCoop& own = joiner->hero(1);
  const int full = partner().maxCountHealth();
  // One maximum serves both share calculations below.
  ASSERT_EQ(own.maxCountHealth(), full);

  // The partner's damage moves the partner's bar by its share, and only that one.
  Call(std::string(coop::call::kNeedDamage), {std::int32_t{2}});
  ASSERT_TRUE(StepUntil([&] { return partner().countHealth == full - 2; }));
  // With a maximum of 5, 3 left is a share of 60, so the bar stands 0.4 of its width from its
  // start.
  const float partnerShare = 100.0f * static_cast<float>(full - 2) / static_cast<float>(full);
  EXPECT_NEAR(barX(menu->healthRectTransform2P),
              menu->healthStartPos2P + (100 - partnerShare) / 100 * menu->healthStartWidth2P, 1e-3f);
  EXPECT_FLOAT_EQ(barX(menu->healthRectTransform), ownAtFull);

  // The player's own damage moves the player's bar.
  own.TakeDamage(1, nullptr);
  const float ownShare = 100.0f * static_cast<float>(full - 1) / static_cast<float>(full);
  // No step comes before this check, so the bar must move within the damage call itself.
  EXPECT_NEAR(barX(menu->healthRectTransform), menu->healthStartPos + (100 - ownShare) / 100 * menu->healthStartWidth, 1e-3f);
}

TEST_F(HeroCoopTest, DeathRemovesTheTankEverywhereAndEndsTheBattleOnlyForItsOwner) {
  LogCapture log;
  // A Ref turns empty when its tank is destroyed, which makes the removal visible.
  const Ref<HeroCoop> partnerTank(&partner());
  Call(std::string(coop::call::kDeath), {});
  ASSERT_TRUE(StepUntil([&] { return !partnerTank; })) << "the partner's tank stays on this client";
  StepFrames(5);
  // Must come before the player's own death, whose line would stay in the same log.
  EXPECT_FALSE(log.Contains("ended: lose")) << "the partner's loss is not this player's";

  HeroCoop& own = joiner->hero(1);
  const Ref<HeroCoop> ownTank(&own);
  own.view->RPC(coop::call::kDeath);
  StepFrames(2);
  EXPECT_FALSE(ownTank);
  EXPECT_TRUE(log.Contains("ended: lose")) << "the owner of the lost tank gets the game-over screen";
  ASSERT_TRUE(StepUntil([&] { return master.Heard("Death"); })) << "the call reaches the partner too";
}

TEST_F(HeroCoopTest, AutoAimSeesOnlyEnemiesWithNothingInBetween) {
  HeroCoop& own = joiner->hero(1);
  // The enemies stand 8 to either side of the ray's start, with the rock halfway to one, so only
  // the rock can explain the different answers.
  joiner->Read(R"([{"name": "Foe", "template": "Enemies/EnemyTank", "position": [8, 0, 6]},
                   {"name": "Cover", "template": "Arena/Rock", "position": [-4, 0, 6]},
                   {"name": "Hidden", "template": "Enemies/EnemyTank", "position": [-8, 0, 6]}])");
  StepFrames(3);
  const Vector3 from{0, 1, 6};
  EXPECT_TRUE(own.IsRayCastEnemyTank(from, {8, 1, 6})) << "an enemy in the open";
  EXPECT_FALSE(own.IsRayCastEnemyTank(from, {-8, 1, 6})) << "an enemy behind a rock";
  EXPECT_FALSE(own.IsRayCastEnemyTank(from, {0, 1, -6})) << "the partner's tank is not an enemy";
}

}  // namespace
}  // namespace grombolt::test
