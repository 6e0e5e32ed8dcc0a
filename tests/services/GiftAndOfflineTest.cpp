/*
 * Checks three things that rest on stored times: the text form of a time, the daily allowance of
 * gifts and the reward for time spent away. The manager tests move a fake clock with Advance and
 * build a new world with Restart, while the preferences carry the stored times across. The offline
 * manager is a single shared object that outlives the worlds, so its reward has to be cleared by
 * hand.
 */
#include <chrono>
#include <optional>
#include <string>

#include "ServicesTest.h"
#include "game/services/DateTimeBinary.h"
#include "game/services/GiftManager.h"
#include "game/services/OfflineManager.h"

namespace grombolt::test {
namespace {

using namespace std::chrono_literals;
using std::chrono::system_clock;

constexpr system_clock::time_point kNewYear2020{std::chrono::sys_days{std::chrono::year{2020} / 1 / 1}};

// The texts other readers and writers of the format produce for 2020-01-01 00:00 UTC:
// 637134336000000000 ticks, with the kind bits in front.
TEST(DateTimeBinaryTest, ReadsAndWritesTheFormatsOwnNumbers) {
  EXPECT_EQ(DateTimeBinary::ToText(kNewYear2020), "-8586237700854775808");  // local kind, bits 10
  struct Case {
    const char* text;
    const char* kind;
  };
  // The top two bits hold the kind and the rest the ticks. UTC adds 2^62: 4611686018427387904 +
  // 637134336000000000 = 5248820354427387904. The local kinds set the sign bit and come out
  // negative. All three must read as the same moment.
  for (const Case& c : {Case{"-8586237700854775808", "local"}, Case{"5248820354427387904", "utc"},
                        Case{"-3974551682427387904", "local, ambiguous daylight hour"}}) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(DateTimeBinary::FromText(c.text), kNewYear2020);
  }
}

TEST(DateTimeBinaryTest, RoundTripsToTheTick) {
  // A tick is 100 ns, so the extra 300 ns are three ticks that would be lost if the text kept only
  // whole microseconds.
  const system_clock::time_point time = kNewYear2020 + 1234567890ms + 300ns;
  EXPECT_EQ(DateTimeBinary::FromText(DateTimeBinary::ToText(time)), time);
}

TEST(DateTimeBinaryTest, RefusesTextThatIsNoNumber) {
  // The whole text has to be a number: a trailing letter or a leading space is refused, and so is
  // the last one, which does not fit into 64 bits.
  for (const char* text : {"", "abc", "12x", " 12", "99999999999999999999"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(DateTimeBinary::FromText(text), std::nullopt);
  }
}

class GiftTest : public ServicesTest {
 protected:
  GiftManager& Start() { return Place<GiftManager>("Gifts"); }
};

TEST_F(GiftTest, FirstStartStoresNowAndGivesFive) {
  GiftManager& gifts = Start();
  EXPECT_EQ(gifts.countAds, 5);
  EXPECT_TRUE(gifts.CheckGift());
  EXPECT_EQ(world->prefs().GetInt("countAds", -1), 5);
  EXPECT_EQ(DateTimeBinary::FromText(world->prefs().GetString("lastimeWatch")), clock->now);
  EXPECT_EQ(GiftManager::instance.get(), &gifts);
}

TEST_F(GiftTest, TheAllowanceRefillsOnlyAtAStartADayAfterTheLastGift) {
  struct Case {
    const char* name;
    system_clock::duration sinceLastGift;
    int expected;
  };
  for (const Case& c : {Case{"23 hours later", 23h, 0}, Case{"a minute short of a day", 24h - 1min, 0},
                        Case{"24 hours later", 24h, 5}, Case{"three days later", 72h, 5}, Case{"clock set back", -2h, 0}}) {
    SCOPED_TRACE(c.name);
    // Without the stored preferences each case begins as a first start with five gifts.
    std::filesystem::remove(data / "prefs.json");
    Restart();
    GiftManager& gifts = Start();
    // Sets the last gift an hour after the first start. The day must count from the gift: in the
    // second case the start lies 24 hours and 59 minutes back, and still nothing is refilled.
    Advance(1h);
    for (int i = 0; i < 5; ++i) gifts.GetGift();
    EXPECT_FALSE(gifts.CheckGift());
    const std::string lastGift = world->prefs().GetString("lastimeWatch");

    Advance(c.sinceLastGift);
    Restart();
    GiftManager& next = Start();
    EXPECT_EQ(next.countAds, c.expected);
    EXPECT_EQ(world->prefs().GetInt("countAds", -1), c.expected);
    EXPECT_EQ(world->prefs().GetString("lastimeWatch"), lastGift);  // a refill does not move it
  }
}

TEST_F(GiftTest, AStartKeepsTheGiftsLeft) {
  GiftManager& gifts = Start();
  gifts.GetGift();
  gifts.GetGift();
  Advance(5h);
  Restart();
  EXPECT_EQ(Start().countAds, 3);
}

TEST_F(GiftTest, AnUnreadableLastGiftTimeIsAFirstStart) {
  world->prefs().SetString("lastimeWatch", "yesterday");
  // A stored count of 1 must not survive: without a readable time the count is replaced by 5 as
  // well.
  world->prefs().SetInt("countAds", 1);
  LogCapture log;
  GiftManager& gifts = Start();
  EXPECT_EQ(gifts.countAds, 5);
  EXPECT_TRUE(log.Contains("\"lastimeWatch\""));
  EXPECT_EQ(DateTimeBinary::FromText(world->prefs().GetString("lastimeWatch")), clock->now);
}

TEST_F(GiftTest, ASecondManagerIsNotTheInstance) {
  GiftManager& first = Start();
  Place<GiftManager>("More gifts");
  EXPECT_EQ(GiftManager::instance.get(), &first);
}

class OfflineTest : public ServicesTest {
 protected:
  OfflineTest() { OfflineManager::getInstance().offlineReward = 0; }
  // The first Init stores the time of leaving, the second one, in a new world, turns the time away
  // into the reward.
  int InitAfter(system_clock::duration away) {
    OfflineManager::getInstance().Init(*world);
    Advance(away);
    Restart();
    OfflineManager::getInstance().Init(*world);
    return OfflineManager::getInstance().offlineReward;
  }
};

TEST_F(OfflineTest, FiftyAWholeHourAtMostTwoHundred) {
  struct Case {
    system_clock::duration away;
    int expected;
  };
  // The hours are rounded to the nearest whole, with halves going to the even number, and then
  // multiplied by 50. So 3.5 hours count as 4 and give 200, while 2.5 count as 2 and give 100, the
  // same as 1.5 hours; 0.5 counts as 0. Ten hours would give 500 and are capped at 200.
  for (const Case& c : {Case{3h + 20min, 150}, Case{3h + 30min, 200}, Case{10h, 200}, Case{2h + 30min, 100},
                        Case{1h + 30min, 100}, Case{30min, 0}, Case{29min, 0}}) {
    SCOPED_TRACE(std::chrono::duration_cast<std::chrono::minutes>(c.away).count());
    std::filesystem::remove(data / "prefs.json");
    Restart();
    // The manager still holds the reward of the case before.
    OfflineManager::getInstance().offlineReward = 0;
    EXPECT_EQ(InitAfter(c.away), c.expected);
  }
}

TEST_F(OfflineTest, AFirstInitGivesNothingAndStartsTheClock) {
  OfflineManager::getInstance().Init(*world);
  EXPECT_EQ(OfflineManager::getInstance().offlineReward, 0);
  EXPECT_EQ(DateTimeBinary::FromText(world->prefs().GetString("lastimePlay")), clock->now);
}

TEST_F(OfflineTest, AClockSetBackKeepsTheRewardAndRestartsTheClock) {
  EXPECT_EQ(InitAfter(3h), 150);
  // The stored time now lies in the future. The reward already earned stays, and the stored time
  // moves back with the clock, so the next absence is measured from there.
  Advance(-5h);
  OfflineManager::getInstance().Init(*world);
  EXPECT_EQ(OfflineManager::getInstance().offlineReward, 150);
  EXPECT_EQ(DateTimeBinary::FromText(world->prefs().GetString("lastimePlay")), clock->now);
}

}  // namespace
}  // namespace grombolt::test
