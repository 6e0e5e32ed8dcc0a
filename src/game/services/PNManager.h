#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace grombolt {

class Notifications;

// The reminders: at every launch all pending notifications are replaced by one reminder a
// message, the first an hour from now and each next six hours later. One lives for the whole run.
class PNManager : public Component {
 public:
  static constexpr const char* kChannelId = "Default";
  static constexpr const char* kTitle = "Grombolt";
  static constexpr const char* kLargeIcon = "app_icon";
  static constexpr int kFirstReminderHours = 1;
  static constexpr int kHoursBetweenReminders = 6;

  static Ref<PNManager> instance;
  static void Describe(ComponentKind& kind);

  void Created() override;
  void Start() override;

  // One notification `secondTime` seconds from now, after registering a channel `id` named `name`.
  // It goes out on the channel "Default", as the reminders do.
  void SendNotification(const std::string& id, const std::string& title, const std::string& message, int secondTime, const std::string& name);

  std::vector<std::string> messages;

 private:
  void Schedule(Notifications& service, const std::string& title, const std::string& text, std::chrono::system_clock::duration fromNow);
};

}  // namespace grombolt
