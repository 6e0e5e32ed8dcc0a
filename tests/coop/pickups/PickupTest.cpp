/*
 * Checks how weapon and health crates choose what they hold, who may take them and what the taker
 * gets. The choice tests use one world outside any room, where the crate draws from its weight
 * table itself. The two-client tests put the same crate into both worlds, call its trigger by hand
 * for a tank and then step both worlds until their copies agree. Because the trigger is called
 * directly, two touches can fall in one frame, before either client has heard of the other. The
 * size of a heal is checked apart from any world, as a plain calculation.
 */
#include <algorithm>
#include <vector>

#include "PickupWorlds.h"
#include "game/arena/Healthy.h"
#include "game/arena/Weapon.h"
#include "game/coop/BotTank.h"

namespace grombolt::test {
namespace {

using TypeBullets = HeroTank::TypeBullets;

constexpr const char* kCrate = "Crate";
constexpr const char* kHealth = "Health";
constexpr int kCrateView = 10;
constexpr int kHealthView = 30;
// Crates placed here are touched by calling their trigger, so no tank has to drive this far.
const Vector3 kAside{-8, 0, 0};

// A table of two weapons with their reload slots and times.
std::string TwoWeapons(int firstChance, int secondChance) {
  // The text has no outer braces because callers paste it into an override object. The three lists
  // are parallel: entry 0 is Power with 1 slot and 1.5 s, entry 1 is Triple with 3 slots and 0.8
  // s. Chances of 0 and 1 therefore make the crate a Triple for certain.
  return R"("Weapon": {"bullets": ["Power", "Triple"], "chances": [)" + std::to_string(firstChance) + ", " +
         std::to_string(secondChance) + R"(], "countBulletsIndependents": [1, 3], "reloadDurations": [1.5, 0.8]})";
}

// ---- the master's choice ----------------------------------------------------------------------

class WeaponChoiceTest : public CoopWorldsTest {};

TEST_F(WeaponChoiceTest, WeightsGiveEachWeaponItsShareOverManySeeds) {
  struct Case {
    int firstChance;
    int secondChance;
    double secondShare;
  };
  // The expected share is the second weight over the sum: 3 / (1 + 3) = 0.75. A weight of 0 must
  // keep its weapon out altogether, whichever of the two places it stands in.
  const Case cases[] = {{1, 3, 0.75}, {1, 1, 0.5}, {0, 2, 1.0}, {2, 0, 0.0}};
  constexpr int kSeeds = 40;
  constexpr int kCratesPerSeed = 50;
  CoopPeer& alone = AddPeer();  // out of any room: it chooses for itself, as a master would
  for (const Case& c : cases) {
    int second = 0;
    for (int seed = 0; seed < kSeeds; ++seed) {
      // Seeding comes before the crates are read, so each run of 50 draws starts from a known
      // state and the measured shares are repeatable. All four cases go through the same 40 seeds.
      alone.world->random().Seed(static_cast<std::uint64_t>(seed));
      std::string crates = "[";
      for (int i = 0; i < kCratesPerSeed; ++i) {
        crates += std::string(i ? ", " : "") + R"({"name": "C)" + std::to_string(i) + R"(", "template": "Arena/WeaponCrate", "position": [)" +
                  std::to_string(i * 4) + R"(, 0, 40], "override": {)" + TwoWeapons(c.firstChance, c.secondChance) + "}}";
      }
      alone.Read(crates + "]");
      alone.Step();
      for (Weapon* crate : alone.world->FindAll<Weapon>()) {
        if (crate->typeBullet == TypeBullets::Triple) ++second;
        alone.world->Destroy(crate->object());
      }
      // This step lies between destroying the crates and reading the next seed's, which use the
      // names C0 to C49 again, so that no crate is counted under two seeds.
      alone.Step();
    }
    const double share = static_cast<double>(second) / (kSeeds * kCratesPerSeed);
    // There are 40 * 50 = 2000 draws a case. The standard deviation of the share is at most about
    // 0.011, so 0.03 allows for chance but would show a wrong weighting.
    EXPECT_NEAR(share, c.secondShare, 0.03) << "chances " << c.firstChance << ", " << c.secondChance;
  }
}

TEST_F(WeaponChoiceTest, SetWeaponTakesTheEntrysSlotsReloadAndPicture) {
  CoopPeer& alone = AddPeer();
  alone.Read(R"([{"name": "Crate", "template": "Arena/WeaponCrate", "override": {"Weapon": {"chances": []}}}])");
  alone.Step();
  Weapon& crate = alone.Get<Weapon>(kCrate);
  const std::string unchanged = crate.spriteBox->sprite;
  struct Case {
    int value;
    TypeBullets type;
    std::string picture;  // empty: the picture stays as it was
  };
  // The order differs from that of the weapon types, so an entry's index cannot be mistaken for
  // its type. Index 2, for example, must give MachineGun with 4 slots and half a second.
  crate.bullets = {TypeBullets::Triple, TypeBullets::Power, TypeBullets::MachineGun, TypeBullets::Frisbee, TypeBullets::Curve};
  crate.countBulletsIndependents = {3, 1, 4, 2, 1};
  crate.reloadDurations = {1, 2, 0.5f, 1.5f, 3};
  const Case cases[] = {{0, TypeBullets::Triple, crate.spriteTriple}, {1, TypeBullets::Power, crate.spritePower},
                        {2, TypeBullets::MachineGun, crate.spriteMachineGun}, {3, TypeBullets::Frisbee, crate.spriteFrisbee},
                        {4, TypeBullets::Curve, ""}};
  for (const Case& c : cases) {
    // Without this reset the Curve case, which has no picture of its own, would be compared with
    // the Frisbee picture left by the case before it.
    crate.spriteBox->sprite = unchanged;
    crate.SetWeapon(c.value);
    EXPECT_EQ(crate.typeBullet, c.type) << c.value;
    EXPECT_EQ(crate.countBulletsIndependent, crate.countBulletsIndependents[static_cast<std::size_t>(c.value)]) << c.value;
    EXPECT_EQ(crate.reloadDuration, crate.reloadDurations[static_cast<std::size_t>(c.value)]) << c.value;
    EXPECT_EQ(crate.spriteBox->sprite, c.picture.empty() ? unchanged : c.picture) << c.value;
  }
  // An index outside the table, as a broken peer might send, changes nothing.
  LogCapture log;
  // The table has five entries, so 9 lies past its end. The type must still be Curve, from the
  // last case above.
  crate.SetWeapon(9);
  EXPECT_EQ(crate.typeBullet, TypeBullets::Curve);
  EXPECT_TRUE(log.Contains("which its weapon table has no entry for"));
}

TEST_F(WeaponChoiceTest, TheBotRunningHereTakesACrateForItself) {
  CoopPeer& alone = AddPeer();
  alone.Read(R"([{"name": "Tank", "template": "Tanks/HeroCoop", "position": [0, 0, 30]},
                 {"name": "Crate", "template": "Arena/WeaponCrate", "position": [0, 0, -30], "override": {)" +
             TwoWeapons(0, 1) + R"(}},
                 {"name": "Health", "template": "Healthy", "position": [0, 0, -34]}])");
  alone.Step();
  HeroCoop& tank = alone.Get<HeroCoop>("Tank");
  // The check is cancelled so that the switch from player to bot happens just below, under the
  // test's control.
  tank.CancelScheduled("CheckBotGame");
  // As when the partner has gone: the bot drives the tank, its player component switched off.
  BotTank& bot = *tank.GetComponent<BotTank>();
  bot.SetEnabled(true);
  tank.SetEnabled(false);
  alone.Step();
  // With a full health of 6 the crate gives half, 3, and 1 + 3 makes the 4 expected below.
  bot.SetMaxCountHealth(6);
  bot.countHealth = 1;
  // Both components sit on the same object and share this collider, so the pickup has to find out
  // which of them is enabled and give to that one.
  for (const char* pickup : {kCrate, kHealth}) alone.Get<Pickup>(pickup).TriggerBegin(*tank.GetComponent<BoxCollider>());
  alone.Step();
  EXPECT_EQ(bot.typeBullet, TypeBullets::Triple);
  EXPECT_EQ(bot.countBulletsIndependent, 3);
  EXPECT_EQ(tank.typeBullet, TypeBullets::OneBounce) << "the player component is not the one driving";
  EXPECT_EQ(bot.countHealth, 4);
  EXPECT_EQ(alone.world->Find(kCrate), nullptr);
  EXPECT_EQ(alone.world->Find(kHealth), nullptr);
}

// ---- two clients ------------------------------------------------------------------------------

class PickupTest : public PickupWorldsTest {
 protected:
  void SetUp() override {
    PickupWorldsTest::SetUp();
    MeetInArena();
  }
  HeroCoop& Own(CoopPeer& peer) const { return peer.hero(&peer == master ? 0 : 1); }
  // Each client's copy of the tank `peer` drives.
  std::vector<HeroCoop*> CopiesOf(CoopPeer& peer) const {
    // A hero's index means the same tank in both worlds: 0 is the master's and 1 the joiner's. The
    // first copy returned is the master's in either case.
    const int index = &peer == master ? 0 : 1;
    return {&master->hero(index), &joiner->hero(index)};
  }
  bool GoneOnBoth(const char* name) const { return !master->world->Find(name) && !joiner->world->Find(name); }
  // A destroyed view's id is never used again in the room: each crate of a test takes the next.
  void PlaceCrate() {
    PlaceInBoth(kCrate, "Arena/WeaponCrate", kAside, nextView_++, TwoWeapons(0, 1));
    // The wait ends when the joiner's copy holds Triple, the one weapon the weights allow, so a
    // test never touches a crate whose choice is still on its way. A failed ASSERT leaves just
    // this helper, not the test that called it.
    ASSERT_TRUE(StepUntil([&] { return joiner->Get<Weapon>(kCrate).typeBullet == TypeBullets::Triple; }));
  }

  // Counts up from 10 and has to stay below kHealthView, 30, because some tests place a health
  // crate beside these.
  int nextView_ = kCrateView;
};

TEST_F(PickupTest, TheMastersChoiceReachesBothClientsWithItsPicture) {
  // The joiner's own draw would differ: only the master's counts.
  joiner->world->random().Seed(7);
  master->world->random().Seed(8);
  const int kCrates = 6;
  for (int i = 0; i < kCrates; ++i) {
    PlaceInBoth("Crate" + std::to_string(i), "Arena/WeaponCrate", {-8, 0, static_cast<float>(i * 4)}, kCrateView + i);
  }
  // Compares everything a choice sets: type, picture, slots and reload time. A copy that took the
  // type alone would not pass.
  auto same = [&](int i) {
    const std::string name = "Crate" + std::to_string(i);
    const Weapon& mine = master->Get<Weapon>(name);
    const Weapon& copy = joiner->Get<Weapon>(name);
    return copy.typeBullet == mine.typeBullet && copy.spriteBox->sprite == mine.spriteBox->sprite &&
           copy.countBulletsIndependent == mine.countBulletsIndependent && copy.reloadDuration == mine.reloadDuration;
  };
  EXPECT_TRUE(StepUntil([&] {
    // Two copies that both still hold OneBounce would also compare equal, so that type does not
    // count as a choice that has arrived.
    for (int i = 0; i < kCrates; ++i)
      if (!same(i) || master->Get<Weapon>("Crate" + std::to_string(i)).typeBullet == TypeBullets::OneBounce) return false;
    return true;
  }));
}

TEST_F(PickupTest, TheTankThatTouchesAWeaponCrateTakesItOnBothClients) {
  for (CoopPeer* taker : {master, joiner}) {
    PlaceCrate();
    // The weapon is reset on both copies, since a tank that holds a special weapon leaves the
    // crate, and an old Triple would let the wait below pass at once.
    for (HeroCoop* copy : CopiesOf(*taker)) copy->typeBullet = TypeBullets::OneBounce;
    Touch(*taker, kCrate, Own(*taker));
    ASSERT_TRUE(StepUntil([&] { return GoneOnBoth(kCrate); })) << (taker == master ? "master" : "joiner");
    // The crate's removal and the weapon's arrival are awaited separately, so the test does not
    // depend on which of them a client sees first.
    ASSERT_TRUE(StepUntil([&] {
      for (HeroCoop* copy : CopiesOf(*taker))
        if (copy->typeBullet != TypeBullets::Triple) return false;
      return true;
    }));
    for (HeroCoop* copy : CopiesOf(*taker)) {
      EXPECT_EQ(copy->countBulletsIndependent, 3);
      EXPECT_EQ(copy->reloadDuration, 0.8f);
    }
  }
}

TEST_F(PickupTest, TwoTanksTouchingTheSameCrateTogetherGetOneWeaponBetweenThem) {
  PlaceCrate();
  // Both clients see their own tank arrive before either hears of the other's.
  Touch(*master, kCrate, Own(*master));
  Touch(*joiner, kCrate, Own(*joiner));
  ASSERT_TRUE(StepUntil([&] { return GoneOnBoth(kCrate); }));
  // The extra frames give a late second grant time to show up; checking as soon as the crate is
  // gone could miss it.
  StepFrames(50);
  for (CoopPeer* peer : {master, joiner}) {
    const int armed = static_cast<int>(peer->hero(0).typeBullet != TypeBullets::OneBounce) +
                      static_cast<int>(peer->hero(1).typeBullet != TypeBullets::OneBounce);
    EXPECT_EQ(armed, 1) << (peer == master ? "on the master" : "on the joiner");
  }
  // One armed tank on each client is not enough: both clients must also agree on which tank it is.
  EXPECT_EQ(master->hero(0).typeBullet, joiner->hero(0).typeBullet);
  EXPECT_EQ(master->hero(1).typeBullet, joiner->hero(1).typeBullet);
}

TEST_F(PickupTest, ATankThatHasNoUseForACrateLeavesIt) {
  PlaceCrate();
  PlaceInBoth(kHealth, "Healthy", {-8, 0, 8}, kHealthView);
  StepFrames(5);
  for (CoopPeer* taker : {master, joiner}) {
    HeroCoop& tank = Own(*taker);
    tank.typeBullet = TypeBullets::Power;  // a special weapon already
    Touch(*taker, kCrate, tank);
    Touch(*taker, kHealth, tank);  // at full health
  }
  // There is no event to wait for when nothing should happen, so the test lets a fixed 60 frames
  // pass, time enough for a wrong removal to reach both clients.
  StepFrames(60);
  for (CoopPeer* peer : {master, joiner}) {
    EXPECT_NE(peer->world->Find(kCrate), nullptr);
    EXPECT_NE(peer->world->Find(kHealth), nullptr);
  }
}

TEST_F(PickupTest, AHealthCrateHealsTheTakerOnBothClientsAndGoes) {
  for (HeroCoop* copy : CopiesOf(*joiner)) {
    // Full health is set on both copies by hand. With 7 and a health of 2 the heal is 3, which
    // leaves 5, still below full, so the limit at full health plays no part.
    copy->SetMaxCountHealth(7);
    copy->countHealth = 2;
  }
  PlaceInBoth(kHealth, "Healthy", {-8, 0, 8}, kHealthView);
  StepFrames(5);
  Touch(*joiner, kHealth, Own(*joiner));
  ASSERT_TRUE(StepUntil([&] { return GoneOnBoth(kHealth) && master->hero(1).countHealth != 2; }));
  for (HeroCoop* copy : CopiesOf(*joiner)) EXPECT_EQ(copy->countHealth, 5) << "half of 7 is 3.5, cut to 3";
}

// ---- the heal's amount ------------------------------------------------------------------------

TEST(HealthyTest, HealIsTheShareOfFullHealthCutToAWholeNumberAndNoMoreThanIsMissing) {
  struct Case {
    int percent;
    int health;
    int maxHealth;
    int heal;
  };
  // At 5 of 7 half would be 3, but just 2 are missing, so 2 is given. At 1 of 5, 10% is 0.5, which
  // is cut to 0: a damaged tank can get nothing. Zero health is healed like any other value.
  const Case cases[] = {{50, 1, 7, 3}, {50, 5, 7, 2}, {50, 6, 6, 0}, {50, 0, 6, 3}, {30, 1, 10, 3}, {100, 2, 5, 3}, {10, 1, 5, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(Healthy::HealFor(c.percent, c.health, c.maxHealth), c.heal)
        << c.percent << "% at " << c.health << " of " << c.maxHealth;
  }
}

}  // namespace
}  // namespace grombolt::test
