/*
 * Schedules notifications: Start replaces the pending ones with a reminder for each entry of
 * `messages`, and SendNotification adds a single one on request. Both go through Schedule, which
 * turns a delay into a moment of the wall clock and sends on the "Default" channel, the one Start
 * registers.
 */
#include "game/services/PNManager.h"

#include <chrono>

#include "game/services/OrvalleUtils.h"
#include "platform/clock.h"
#include "platform/notifications.h"
#include "platform/schema.h"

namespace grombolt {

Ref<PNManager> PNManager::instance;

namespace {

NotificationChannel ChannelOf(const std::string& id, const std::string& name) {
  NotificationChannel channel;
  channel.id = id;
  channel.name = name;
  channel.description = "Default Notification";
  return channel;
}

}  // namespace

void PNManager::Describe(ComponentKind& kind) {
  kind.Field("messages", &PNManager::messages);
}

void PNManager::Created() {
  // A second scheduler stays (kept across loads too) but the first one remains the instance.
  if (!instance) instance = this;
  world().KeepAcrossLoads(object());
}

void PNManager::Start() {
  Notifications& service = Notifications::Of(world());
  // Where the system shows no notification, the game shows it as a toast.
  service.showInGame = [](const Notification& shown) { OrvalleUtils::showToastOnUiThread(shown.text); };
  // Cancelling comes before the loop: after it, the new reminders would be dropped too, and
  // without it each launch would add another set to those still pending.
  service.CancelAll();
  service.RegisterChannel(ChannelOf(kChannelId, kChannelId));
  for (std::size_t i = 0; i < messages.size(); ++i) {
    // The place in the list sets the delay: three messages are due 1, 7 and 13 hours from now. An
    // empty list leaves nothing scheduled.
    const auto hours = std::chrono::hours(kFirstReminderHours + kHoursBetweenReminders * static_cast<int>(i));
    Schedule(service, kTitle, messages[i], hours);
  }
}

void PNManager::SendNotification(const std::string& id, const std::string& title, const std::string& message, int secondTime,
                                 const std::string& name) {
  Notifications& service = Notifications::Of(world());
  service.RegisterChannel(ChannelOf(id, name));
  Schedule(service, title, message, std::chrono::seconds(secondTime));
}

void PNManager::Schedule(Notifications& service, const std::string& title, const std::string& text,
                         std::chrono::system_clock::duration fromNow) {
  Notification reminder;
  reminder.title = title;
  reminder.text = text;
  reminder.largeIcon = kLargeIcon;
  // The delay is not checked here: zero gives the present moment and a negative one gives a moment
  // in the past.
  reminder.fireTime = WallClock::Of(world()).Now() + fromNow;
  service.SendNotification(reminder, kChannelId);
}

}  // namespace grombolt
