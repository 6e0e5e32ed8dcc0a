#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "CoopWorlds.h"
#include "game/battle/GameManager.h"
#include "game/coop/EnemyCoop.h"
#include "game/coop/EnemyHidingCoop.h"
#include "game/projectiles/BaseBullet.h"
#include "net/wire/RoomWire.h"

namespace grombolt::test {
namespace {

struct EnemyKind {
  std::string templateName;
  int shotsPerCall;  // projectiles one "NeedShoot" makes
  bool wanders;
};
const EnemyKind kKinds[] = {
    {"EnemiesCoop/EnemyCoop", 1, true},       {"EnemiesCoop/EnemyDronCoop", 1, true},
    {"EnemiesCoop/EnemyBossCoop", 2, true},   {"EnemiesCoop/EnemyTurelCoop", 1, false},
    {"EnemiesCoop/EnemyCurveCoop", 1, true},  {"EnemiesCoop/EnemyHidingCoop", 1, true},
};

// The two arena tanks stand at z -6 (the first, the room creator's) and z +6 (the joiner's).
constexpr Vector3 kNearSecondTank{0, 0, 12};
constexpr Vector3 kNearFirstTank{0, 0, -12};
// As far from one tank as from the other: each copy keeps the tank it started aimed at.
constexpr Vector3 kBetweenTanks{3, 0, 0};

// The enemies' shots of one world, each counted once however long it flies; the bot partner's,
// once the master's tank is handed to it, are not counted.
class ShotCount {
 public:
  void Sample(const World& world) {
    const int heroShots = world.project().LayerIndex("BulletHero");
    for (BaseBullet* shot : world.FindAll<BaseBullet>()) {
      if (shot->object().layer() == heroShots) continue;
      Ref<BaseBullet> seen(shot);
      if (std::find(seen_.begin(), seen_.end(), seen) == seen_.end()) seen_.push_back(seen);
    }
  }
  int count() const { return static_cast<int>(seen_.size()); }
  // The latest one, while it flies.
  BaseBullet* last() const { return seen_.empty() ? nullptr : seen_.back().get(); }

 private:
  std::vector<Ref<BaseBullet>> seen_;
};

room::NetworkView* ViewOf(const CoopPeer& peer, int viewId) {
  for (room::NetworkView* view : peer.world->FindAll<room::NetworkView>()) {
    if (view->viewId() == viewId) return view;
  }
  return nullptr;
}

class CoopEnemyTest : public CoopWorldsTest {
 protected:
  // Keeps the tanks standing through every shot a test lets fly.
  static void Toughen(const CoopPeer& peer) {
    for (int i : {0, 1}) peer.hero(i).countHealth = 1000;
  }

  void StepCounting(int frames) {
    for (int i = 0; i < frames; ++i) {
      Step();
      Sample();
    }
  }
  bool StepCountingUntil(const std::function<bool()>& done) {
    return StepUntil([&] {
      Sample();
      return done();
    });
  }
  void Sample() {
    for (std::size_t i = 0; i < peers.size(); ++i) shots[i].Sample(*peers[i]->world);
  }

  // Steps until `peer` has its copy of the enemy of `viewId`, which fires as often as its try
  // allows, so that a test is not slowed by the template's pace.
  BaseEnemyTank* EnemyOn(const CoopPeer& peer, int viewId) {
    room::NetworkView* view = nullptr;
    if (!StepUntil([&] { return (view = ViewOf(peer, viewId)) != nullptr; })) return nullptr;
    auto* enemy = view->object().GetComponent<BaseEnemyTank>();
    enemy->shootDelay = 0.5f;
    return enemy;
  }

  ShotCount shots[2];
};

// The room's master is a raw client the test speaks for; the one game copy is the joiner, which
// owns no enemy and must wait for the master's every decision.
class PartnerCopyTest : public CoopEnemyTest {
 protected:
  void SetUp() override {
    CoopEnemyTest::SetUp();
    joiner = &JoinerOfRawMaster(master);
    HandOutAndGo(master, *joiner);
    Toughen(*joiner);
  }

  // Made for the room by the raw master, as its spawner would; the joiner's copy.
  BaseEnemyTank* Create(const std::string& templateName, Vector3 at) {
    const int viewId = nextView_++;
    master.client.SendCreate(wire::Create{static_cast<wire::ViewId>(viewId), true, templateName, {at.x, at.y, at.z}, {0, 0, 0, 0}});
    return EnemyOn(*joiner, viewId);
  }
  void Call(const BaseEnemyTank& enemy, std::string_view method, const wire::Values& arguments) {
    master.client.SendCall(enemy.GetComponent<room::NetworkView>()->viewId(), std::string(method), arguments);
  }
  // Once the master leaves, its tank goes on here under the bot, which fires at the enemies: a test
  // that watches them under the new master keeps them standing through its shots.
  static void OutlastTheBot(BaseEnemyTank& enemy) { enemy.countHealth = 1000000; }
  int Heard(const std::string& method) const { return static_cast<int>(std::count(master.calls.begin(), master.calls.end(), method)); }

  RawPeer master;
  CoopPeer* joiner = nullptr;

 private:
  int nextView_ = wire::kFirstRuntimeSceneView;
};

TEST_F(PartnerCopyTest, PartnersCopyNeverFiresByItselfAndFiresEveryNeedShootWithNoReloadSlotFree) {
  for (const EnemyKind& kind : kKinds) {
    BaseEnemyTank* enemy = Create(kind.templateName, kNearSecondTank);
    ASSERT_NE(enemy, nullptr) << kind.templateName;
    const int before = shots[0].count();
    StepCounting(150);
    EXPECT_EQ(shots[0].count(), before) << kind.templateName << " fired on the partner's client by itself";

    // Every slot spent: the owner's call fires all the same, once per call.
    for (float& slot : enemy->reloadingTimes) slot = 1000;
    for (int i = 0; i < 3; ++i) Call(*enemy, coop::call::kNeedShoot, {wire::Vector2{1, 0}});
    const int expected = before + 3 * kind.shotsPerCall;
    EXPECT_TRUE(StepCountingUntil([&] { return shots[0].count() >= expected; })) << kind.templateName;
    StepCounting(5);
    EXPECT_EQ(shots[0].count(), expected) << kind.templateName;
  }
  EXPECT_EQ(Heard(std::string(coop::call::kNeedShoot)), 0);
}

TEST_F(PartnerCopyTest, OnlyTheOwnersDamageCounts) {
  for (const EnemyKind& kind : kKinds) {
    BaseEnemyTank* enemy = Create(kind.templateName, kNearSecondTank);
    ASSERT_NE(enemy, nullptr) << kind.templateName;
    Ref<BaseEnemyTank> alive(enemy);
    const int health = enemy->countHealth;
    enemy->TakeDamage(1, nullptr);
    enemy->ExplosionDamage(1);
    EXPECT_EQ(enemy->countHealth, health) << kind.templateName << ": a hit only this client saw";

    Call(*enemy, coop::call::kNeedDamage, {std::int32_t{1}});
    ASSERT_TRUE(StepUntil([&] { return enemy->countHealth == health - 1; })) << kind.templateName;
    Call(*enemy, coop::call::kNeedDamage, {std::int32_t{health - 1}});
    ASSERT_TRUE(StepUntil([&] { return !alive; })) << kind.templateName << " is destroyed by the owner's damage";
    const auto& listed = GameManager::instance->enemies;
    EXPECT_EQ(std::find(listed.begin(), listed.end(), alive), listed.end()) << kind.templateName;
  }
  StepFrames(25);
  EXPECT_EQ(Heard(std::string(coop::call::kNeedDamage)), 0) << "the partner's client never reports a hit on an enemy";
}

TEST_F(PartnerCopyTest, CopiesAimAtTheNearerTank) {
  HeroCoop& first = joiner->hero(0);
  HeroCoop& second = joiner->hero(1);
  struct Case {
    const char* name;
    bool boss;
    Vector3 at;
    HeroCoop* target;
    HeroCoop* fallen;
    HeroCoop* expected;
  };
  const Case cases[] = {
      {"nearer tank taken", false, kNearFirstTank, &second, nullptr, &first},
      {"nearer tank taken, the other way", false, kNearSecondTank, &first, nullptr, &second},
      {"a fallen first tank stops the look", false, kNearSecondTank, &first, &first, &first},
      {"a fallen target gives way to a standing tank", false, kNearSecondTank, &second, &second, &first},
      {"a fallen second tank changes nothing", false, kNearFirstTank, &first, &second, &first},
      {"the boss takes a nearer fallen tank", true, kNearFirstTank, &second, &first, &first},
      {"the boss keeps a nearer fallen target", true, kNearSecondTank, &second, &second, &second},
  };
  BaseEnemyTank* plain = Create("EnemiesCoop/EnemyCoop", kNearSecondTank);
  BaseEnemyTank* boss = Create("EnemiesCoop/EnemyBossCoop", kNearSecondTank);
  ASSERT_TRUE(plain && boss);
  for (const Case& c : cases) {
    BaseEnemyTank& enemy = c.boss ? *boss : *plain;
    enemy.transform().SetPosition(c.at);
    enemy.targetHero = c.target;
    if (c.fallen) c.fallen->object().SetActive(false);
    StepFrames(1);
    EXPECT_EQ(enemy.targetHero.get(), c.expected) << c.name;
    if (c.fallen) c.fallen->object().SetActive(true);
  }
}

TEST_F(PartnerCopyTest, ATankFallenWhenTheEnemyStartsIsNeverItsTarget) {
  HeroCoop& first = joiner->hero(0);
  first.object().SetActive(false);
  BaseEnemyTank* enemy = Create("EnemiesCoop/EnemyCoop", kNearFirstTank);
  ASSERT_NE(enemy, nullptr);
  first.object().SetActive(true);
  StepFrames(5);
  EXPECT_EQ(enemy->targetHero.get(), &joiner->hero(1));
}

TEST_F(PartnerCopyTest, CopiesFollowTheStreamAndCurveAndBossDriveOnIt) {
  for (const EnemyKind& kind : kKinds) {
    if (!kind.wanders) continue;
    BaseEnemyTank* enemy = Create(kind.templateName, kNearSecondTank);
    ASSERT_NE(enemy, nullptr) << kind.templateName;
    const Vector3 received{kNearSecondTank.x + 3, 0, kNearSecondTank.z};
    const wire::Values update = {wire::Vector3{0, 0, 0.5f}, wire::Vector3{received.x, received.y, received.z}};
    // Streams travel unreliably: an update not here within a second is sent again.
    auto sent = std::chrono::steady_clock::now() - std::chrono::hours(1);
    ASSERT_TRUE(StepUntil([&] {
      if (enemy->moveVec != Vector3::zero()) return true;
      if (std::chrono::steady_clock::now() - sent > std::chrono::seconds(1)) {
        master.client.SendStream(enemy->GetComponent<room::NetworkView>()->viewId(), update);
        sent = std::chrono::steady_clock::now();
      }
      return false;
    })) << kind.templateName;
    EXPECT_EQ(enemy->moveVec, (Vector3{0, 0, 0.5f})) << kind.templateName;
    EXPECT_LT(Vector3::Distance(enemy->transform().position(), received), 0.2f) << kind.templateName << ": 3 away is set at once";
    ASSERT_TRUE(enemy->rigBody) << kind.templateName;
    EXPECT_NEAR(enemy->rigBody->velocity().z, 0.5f * enemy->moveForce, 1e-3f) << kind.templateName << " drives on the stream";
  }
}

TEST_F(PartnerCopyTest, WhenTheMasterLeavesTheCopiesWanderAndFireHere) {
  std::vector<Ref<BaseEnemyTank>> enemies;
  for (const EnemyKind& kind : kKinds) {
    BaseEnemyTank* enemy = Create(kind.templateName, kNearSecondTank);
    ASSERT_NE(enemy, nullptr) << kind.templateName;
    enemy->transform().SetPosition({static_cast<float>(enemies.size()) * 3 - 8, 0, 14});
    OutlastTheBot(*enemy);
    enemies.emplace_back(enemy);
  }
  StepCounting(60);
  EXPECT_EQ(shots[0].count(), 0);

  master.client.Disconnect();
  // The master's role and, with it, every scene object's view pass to the one who stays.
  ASSERT_TRUE(StepUntil([&] {
    return joiner->service->isMasterClient() &&
           std::all_of(enemies.begin(), enemies.end(), [](const Ref<BaseEnemyTank>& e) { return e->GetComponent<room::NetworkView>()->IsMine(); });
  }));
  std::vector<Vector3> from;
  for (const Ref<BaseEnemyTank>& enemy : enemies) from.push_back(enemy->transform().position());
  // A leg drawn too short ends at once, so how soon each one is on its way is a matter of luck.
  auto movedSinceLeaving = [&](std::size_t i) { return Vector3::Distance(enemies[i]->transform().position(), from[i]); };
  EXPECT_TRUE(StepCountingUntil([&] {
    for (std::size_t i = 0; i < enemies.size(); ++i) {
      if (!enemies[i] || (kKinds[i].wanders && movedSinceLeaving(i) < 0.5f)) return false;
    }
    return shots[0].count() >= static_cast<int>(std::size(kKinds));
  })) << shots[0].count() << " shots";
  for (std::size_t i = 0; i < enemies.size(); ++i) {
    ASSERT_TRUE(enemies[i]) << kKinds[i].templateName;
    if (kKinds[i].wanders) {
      EXPECT_GE(movedSinceLeaving(i), 0.5f) << kKinds[i].templateName << " wanders under the new master";
    } else {
      EXPECT_LT(movedSinceLeaving(i), 0.01f) << kKinds[i].templateName;
    }
  }
}

TEST_F(PartnerCopyTest, TheNewMasterFiresEveryShootDelayWithNoReloadSlotFree) {
  BaseEnemyTank* enemy = Create("EnemiesCoop/EnemyCoop", kNearSecondTank);
  ASSERT_NE(enemy, nullptr);
  enemy->moveForce = 0;
  OutlastTheBot(*enemy);
  master.client.Disconnect();
  ASSERT_TRUE(StepUntil([&] { return enemy->GetComponent<room::NetworkView>()->IsMine(); }));
  enemy->reloadDuration = 1000;
  for (float& slot : enemy->reloadingTimes) slot = 1000;
  enemy->lastShoot = joiner->world->time().time();
  // Tries at 0.5 s, 1 s, 1.5 s and 2 s, each a shot; the reload slot alone would allow none.
  StepCounting(105);
  EXPECT_EQ(shots[0].count(), 4);
}

// Both copies of the game play, meeting through the room server; the first is the master.
class TwoClientsTest : public CoopEnemyTest {
 protected:
  void SetUp() override {
    CoopEnemyTest::SetUp();
    MeetInArena(master, joiner);
    if (HasFatalFailure()) return;
    Toughen(*master);
    Toughen(*joiner);
  }

  // Made by the master for the room, as its spawner would; its copies on the master and the joiner.
  std::pair<BaseEnemyTank*, BaseEnemyTank*> Create(const std::string& templateName, Vector3 at) {
    master->Enter();
    Object* made = master->service->InstantiateSceneObject(templateName, at, Quaternion(0, 0, 0, 0));
    if (!made) return {};
    const int viewId = made->GetComponent<room::NetworkView>()->viewId();
    return {EnemyOn(*master, viewId), EnemyOn(*joiner, viewId)};
  }

  CoopPeer* master = nullptr;
  CoopPeer* joiner = nullptr;
};

TEST_F(TwoClientsTest, TheMastersShotsAndMovesReachTheJoiner) {
  auto [own, copy] = Create("EnemiesCoop/EnemyCoop", kNearSecondTank);
  ASSERT_TRUE(own && copy);
  StepCounting(200);
  own->shootDelay = 1000;
  ASSERT_GE(shots[0].count(), 3);
  EXPECT_TRUE(StepCountingUntil([&] { return shots[1].count() == shots[0].count(); })) << "every shot is made on both";
  EXPECT_NE(own->transform().position(), kNearSecondTank) << "the master's copy wanders";

  // Once the master's copy stands for good, the joiner's comes to rest on it.
  own->CancelScheduled("ChangeDirection");
  own->isSleepMove = true;
  own->moveVec = Vector3::zero();
  EXPECT_TRUE(StepUntil([&] {
    return copy->moveVec == Vector3::zero() && Vector3::Distance(own->transform().position(), copy->transform().position()) < 1e-3f;
  }));
}

TEST_F(TwoClientsTest, ArcingShellsAndLasersGoToEachClientsOwnTarget) {
  for (const char* kind : {"EnemiesCoop/EnemyCurveCoop", "EnemiesCoop/EnemyDronCoop"}) {
    auto [own, copy] = Create(kind, kBetweenTanks);
    ASSERT_TRUE(own && copy) << kind;
    own->moveForce = 0;
    EXPECT_EQ(own->targetHero.get(), &master->hero(0)) << kind << ": the master's copy aims at the master's tank";
    EXPECT_EQ(copy->targetHero.get(), &joiner->hero(1)) << kind << ": the joiner's copy at the joiner's";
    const int before[] = {shots[0].count(), shots[1].count()};
    ASSERT_TRUE(StepCountingUntil([&] { return shots[0].count() > before[0] && shots[1].count() > before[1]; })) << kind;
    StepFrames(5);
    // The first tank stands on the -z side, the second on the +z side.
    ASSERT_TRUE(shots[0].last() && shots[1].last()) << kind;
    EXPECT_LT(shots[0].last()->transform().position().z, 0) << kind << " on the master";
    EXPECT_GT(shots[1].last()->transform().position().z, 0) << kind << " on the joiner";
    own->shootDelay = 1000;
  }
}

TEST_F(TwoClientsTest, AHidingEnemyLosesHealthOnlyWhereItIsOutOfCover) {
  auto [own, copy] = Create("EnemiesCoop/EnemyHidingCoop", kNearSecondTank);
  ASSERT_TRUE(own && copy);
  own->moveForce = 0;
  own->shootDelay = 1000;
  // The master's copy loses sight of its target and goes under cover; the joiner's keeps it.
  own->maskWithoutEnemy = LayerMask{};
  ASSERT_TRUE(StepUntil([&] { return own->animator->IsInState("Hide"); }));
  ASSERT_TRUE(static_cast<EnemyHidingCoop*>(copy)->isOut());
  const int health = own->countHealth;

  master->Enter();
  own->TakeDamage(1, nullptr);
  ASSERT_TRUE(StepUntil([&] { return copy->countHealth == health - 1; })) << "the owner sends its damage whatever its copy's state";
  EXPECT_EQ(own->countHealth, health) << "hidden on the master's client, it takes none there";

  joiner->Enter();
  copy->TakeDamage(1, nullptr);
  StepFrames(25);
  EXPECT_EQ(copy->countHealth, health - 1) << "a hit on the joiner's copy is not the owner's";
}

}  // namespace
}  // namespace grombolt::test
