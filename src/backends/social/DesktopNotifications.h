#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "backends/social/JsonDataFile.h"
#include "platform/notifications.h"

namespace grombolt {

class WallClock;

// Notifications on a desktop: the scheduled ones are kept in a file of the data folder, so that
// they outlive the game, and each is shown once its time has come while the game runs. Those whose
// time came while the game was closed are shown at the next launch. A desktop notification
// service (notify-send) shows them when there is one, else the game does (`showInGame`).
class DesktopNotifications : public Notifications {
 public:
  static constexpr const char* kFileName = "notifications/scheduled.json";

  // `notifier`: the notify-send program, or empty to show every notification in the game.
  DesktopNotifications(const std::filesystem::path& dataFolder, const WallClock& clock, std::filesystem::path notifier);

  // The notify-send program on the PATH; empty when there is none.
  static std::filesystem::path FindNotifier();

  void CancelAll() override;
  void RegisterChannel(const NotificationChannel& channel) override;
  void SendNotification(const Notification& notification, const std::string& channelId) override;
  // Shows what has come due.
  void BeginFrame() override;

  struct Scheduled {
    Notification notification;
    std::string channelId;
  };
  // In the order they were sent.
  const std::vector<Scheduled>& scheduled() const { return scheduled_; }
  const std::map<std::string, NotificationChannel>& channels() const { return channels_; }

 private:
  void Load();
  void Save() const;
  void Show(const Notification& notification);
  bool ShowOnDesktop(const Notification& notification) const;

  JsonDataFile file_;
  const WallClock& clock_;
  std::filesystem::path notifier_;
  std::vector<Scheduled> scheduled_;
  // Came due while the game was closed, waiting for somewhere to show them.
  std::vector<Notification> missed_;
  std::map<std::string, NotificationChannel> channels_;
};

}  // namespace grombolt
