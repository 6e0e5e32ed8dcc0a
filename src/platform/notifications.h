#pragma once

// What the game sees of local notifications: channels, notifications scheduled for a time, and
// cancelling them all.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/EngineSystem.h"

namespace grombolt {

class World;

struct NotificationChannel {
  // The notification service's default importance.
  static constexpr int kImportanceDefault = 3;

  std::string id;
  std::string name;
  std::string description;
  int importance = kImportanceDefault;
  bool canBypassDnd = false;
  bool canShowBadge = false;
  bool enableLights = false;
  bool enableVibration = false;
  std::vector<long> vibrationPattern;
  int lockScreenVisibility = 0;
};

struct Notification {
  std::string title;
  std::string text;
  // Icons among the app's own pictures; empty: the service's default.
  std::string smallIcon;
  std::string largeIcon;
  std::chrono::system_clock::time_point fireTime;
};

class Notifications : public EngineSystem {
 public:
  // Removes every notification of the app, scheduled or shown.
  virtual void CancelAll() = 0;
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  virtual void SendNotification(const Notification& notification, const std::string& channelId) = 0;

  // Where a notification goes when the system shows none (a desktop without a notification
  // service): the game shows it itself, on the main thread.
  std::function<void(const Notification&)> showInGame;

  // The world's service: the desktop one (scheduled into the data folder) unless another was
  // added to the world first. Adds a system: call it from a component, not a system.
  static Notifications& Of(World& world);
};

}  // namespace grombolt
