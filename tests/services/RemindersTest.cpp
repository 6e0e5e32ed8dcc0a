/*
 * Checks the reminders that a launch schedules, against two kinds of Notifications service: one
 * that records the calls made to it, and the desktop one, which keeps its schedule in the data
 * folder. Each launch goes in the same order: a new world, then the service, then the PNManager
 * whose first frame does the scheduling. Results are read from the recorded calls, from the toast
 * overlay, or from a second DesktopNotifications opened on the same folder. The wall clock moves
 * only when a test advances it, separately from the stepped frames.
 */
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "ServicesTest.h"
#include "backends/social/DesktopNotifications.h"
#include "game/services/PNManager.h"
#include "game/services/ToastOverlay.h"
#include "platform/ui.h"

namespace grombolt::test {
namespace {

using namespace std::chrono_literals;

// Writes down, in order, what the scheduler asked of the service.
class RecordingNotifications : public Notifications {
 public:
  void CancelAll() override { calls.push_back("cancel all"); }
  void RegisterChannel(const NotificationChannel& channel) override {
    calls.push_back("channel " + channel.id);
    channels.push_back(channel);
  }
  void SendNotification(const Notification& notification, const std::string& channelId) override {
    calls.push_back("send on " + channelId);
    sent.push_back(notification);
  }
  std::vector<std::string> calls;
  std::vector<NotificationChannel> channels;
  std::vector<Notification> sent;
};

class RemindersTest : public ServicesTest {
 protected:
  // The messages are set before the step because the scheduler starts in that frame and schedules
  // whatever list it holds then.
  PNManager& StartScheduler(std::vector<std::string> messages) {
    PNManager& scheduler = world->CreateObject("Reminders").AddComponent<PNManager>();
    scheduler.messages = std::move(messages);
    world->Step(0.02);
    return scheduler;
  }
};

TEST_F(RemindersTest, EachLaunchReplacesEverythingWithRemindersAtOneSevenThirteenHours) {
  struct Case {
    std::vector<std::string> messages;
    std::vector<std::chrono::hours> fireAfter;
  };
  for (const Case& c : {Case{{"a", "b", "c"}, {1h, 7h, 13h}}, Case{{"only"}, {1h}}, Case{{}, {}}}) {
    SCOPED_TRACE(c.messages.size());
    // A new world for each case, so that the recorder added next holds the calls of one launch
    // only.
    Restart();
    auto& service = world->AddSystem(std::make_unique<RecordingNotifications>());
    StartScheduler(c.messages);

    std::vector<std::string> expectedCalls{"cancel all", "channel Default"};
    // Three messages make five calls in all; with no messages the cancel and the channel are still
    // expected.
    expectedCalls.insert(expectedCalls.end(), c.messages.size(), "send on Default");
    EXPECT_EQ(service.calls, expectedCalls);
    ASSERT_EQ(service.channels.size(), 1u);
    EXPECT_EQ(service.channels[0].name, "Default");
    EXPECT_EQ(service.channels[0].description, "Default Notification");
    EXPECT_EQ(service.channels[0].importance, 3);
    ASSERT_EQ(service.sent.size(), c.fireAfter.size());
    for (std::size_t i = 0; i < c.fireAfter.size(); ++i) {
      // Stepping does not move the test's clock, so the times can be compared exactly.
      EXPECT_EQ(service.sent[i].fireTime, clock->now + c.fireAfter[i]);
      EXPECT_EQ(service.sent[i].title, "Grombolt");
      EXPECT_EQ(service.sent[i].text, c.messages[i]);
      EXPECT_EQ(service.sent[i].largeIcon, "app_icon");
    }
  }
}

// The desktop's own service, with no notify-send, so that every notification shows as a toast.
class DesktopRemindersTest : public RemindersTest {
 protected:
  // Restart destroys the old world along with its service and overlay, so both pointers are taken
  // again here. The service and overlay must be there before the scheduler's first frame.
  void Launch() {
    Restart();
    service = &world->AddSystem(std::make_unique<DesktopNotifications>(data, *clock, std::filesystem::path()));
    overlay = &PlaceToastOverlay();
    StartScheduler({"first", "second", "third"});
  }
  std::string Toast() const { return overlay->isShowing() ? overlay->message->text : ""; }
  // Reads the schedule through a second service on the same folder, so it answers what was written
  // to disk and not what the running service remembers.
  std::vector<std::chrono::system_clock::time_point> FireTimes() const {
    std::vector<std::chrono::system_clock::time_point> times;
    const DesktopNotifications reread(data, *clock, {});
    for (const auto& entry : reread.scheduled()) times.push_back(entry.notification.fireTime);
    return times;
  }

  DesktopNotifications* service = nullptr;
  ToastOverlay* overlay = nullptr;
};

TEST_F(DesktopRemindersTest, TheScheduleIsKeptInTheDataFolder) {
  Launch();
  const auto launch = clock->now;
  EXPECT_EQ(FireTimes(), (std::vector{launch + 1h, launch + 7h, launch + 13h}));
  EXPECT_EQ(Toast(), "");
}

TEST_F(DesktopRemindersTest, RemindersDueWhileClosedShowAtTheNextLaunchAndTheSeriesStartsAgain) {
  Launch();
  // Eight hours pass the reminders at 1 h and 7 h but not the one at 13 h. The relaunch drops that
  // one, which is why only the three new times are expected below.
  Advance(8h);
  Launch();
  world->Step(0.02);  // the toast is shown from the posted calls of the next frame
  EXPECT_EQ(Toast(), "second");  // the first and second came due; the latest toast stays on top
  const auto launch = clock->now;
  EXPECT_EQ(FireTimes(), (std::vector{launch + 1h, launch + 7h, launch + 13h}));
}

TEST_F(DesktopRemindersTest, AReminderDueWhileTheGameRunsShowsOnce) {
  Launch();
  // The clock lands exactly on the first reminder's time, which already counts as due.
  Advance(1h);
  world->Step(0.02);
  world->Step(0.02);
  EXPECT_EQ(Toast(), "first");
  // The reminder that was shown has left the stored schedule; those at 7 h and 13 h remain.
  EXPECT_EQ(FireTimes().size(), 2u);
  // Overwrites the toast's text, so that a second showing of the same reminder would be seen as
  // "first" coming back.
  overlay->Show("");
  world->Step(0.02);
  EXPECT_EQ(overlay->message->text, "");
}

TEST_F(DesktopRemindersTest, ADamagedScheduleIsKeptAsideAndStartedAfresh) {
  // An ofstream makes no folders, so this one is made first. The text written next breaks off
  // inside its first entry, and the braces around the stream close the file before Launch reads
  // it.
  std::filesystem::create_directories(data / "notifications");
  { std::ofstream(data / DesktopNotifications::kFileName) << "{\"scheduled\": [{\"title\": 3"; }
  LogCapture log;
  Launch();
  EXPECT_TRUE(log.Contains("scheduled.json: is not JSON"));
  EXPECT_TRUE(std::filesystem::exists(data / "notifications/scheduled.json.damaged"));
  EXPECT_EQ(FireTimes().size(), 3u);
}

}  // namespace
}  // namespace grombolt::test
