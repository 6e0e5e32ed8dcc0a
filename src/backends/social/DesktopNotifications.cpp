/*
 * Holds scheduled notifications in memory and in a JSON file, and shows each one once its fire
 * time is reached. Construction loads the file and sorts its entries by the clock into missed and
 * still waiting; sending and cancelling rewrite it. BeginFrame shows the missed ones first, then
 * those newly due. Showing tries the notifier program, then the in-game callback, then the log.
 * Due entries are taken out of the file before they are shown, so the next launch does not repeat
 * them.
 */
#include "backends/social/DesktopNotifications.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <thread>

#include "engine/Log.h"
#include "engine/World.h"
#include "platform/clock.h"

extern char** environ;

namespace grombolt {

namespace {

using TimePoint = std::chrono::system_clock::time_point;

// The fraction of a second is dropped: a fire time of 10.9 s is stored as 10 and reads back as 10.
std::int64_t SecondsOf(TimePoint time) { return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count(); }

nlohmann::json ToJson(const DesktopNotifications::Scheduled& entry) {
  const Notification& n = entry.notification;
  return {{"title", n.title}, {"text", n.text}, {"smallIcon", n.smallIcon}, {"largeIcon", n.largeIcon},
          {"fireTime", SecondsOf(n.fireTime)}, {"channel", entry.channelId}};
}

// Title, text, fire time and channel are required: a missing or mistyped one throws, which Load
// catches. The icons may be missing and are then empty.
DesktopNotifications::Scheduled FromJson(const nlohmann::json& json) {
  Notification n;
  n.title = json.at("title").get<std::string>();
  n.text = json.at("text").get<std::string>();
  n.smallIcon = json.value("smallIcon", "");
  n.largeIcon = json.value("largeIcon", "");
  n.fireTime = TimePoint(std::chrono::seconds(json.at("fireTime").get<std::int64_t>()));
  return {n, json.at("channel").get<std::string>()};
}

}  // namespace

Notifications& Notifications::Of(World& world) {
  if (Notifications* service = world.FindSystem<Notifications>()) return *service;
  // The service keeps a reference to the clock, so the clock must outlive it.
  return world.AddSystem(std::make_unique<DesktopNotifications>(world.dataFolder(), WallClock::Of(world), DesktopNotifications::FindNotifier()));
}

DesktopNotifications::DesktopNotifications(const std::filesystem::path& dataFolder, const WallClock& clock, std::filesystem::path notifier)
    : file_(dataFolder.empty() ? std::filesystem::path() : dataFolder / kFileName), clock_(clock), notifier_(std::move(notifier)) {
  Load();
}

std::filesystem::path DesktopNotifications::FindNotifier() {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    // An empty element, as in "/usr/bin::/bin", conventionally means the current folder; skipping
    // it keeps a program that happens to lie there from being picked.
    if (folder.empty()) continue;
    std::filesystem::path candidate = std::filesystem::path(folder) / "notify-send";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

void DesktopNotifications::Load() {
  const std::optional<nlohmann::json> content = file_.Read();
  if (!content || !content->contains("scheduled")) return;
  const nlohmann::json& entries = (*content)["scheduled"];
  const TimePoint now = clock_.Now();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Caught entry by entry, so a malformed one costs only itself and the rest still load.
    try {
      Scheduled entry = FromJson(entries.at(i));
      // An entry due exactly now counts as come due, the same boundary BeginFrame uses.
      if (entry.notification.fireTime <= now) {
        missed_.push_back(std::move(entry.notification));
      } else {
        scheduled_.push_back(std::move(entry));
      }
    } catch (const nlohmann::json::exception& error) {
      Log::Error(file_.path().string() + ": scheduled[" + std::to_string(i) + "]: " + error.what() + "; left out");
    }
  }
  // What came due is shown now, not again at the launch after.
  if (!missed_.empty()) Save();
}

void DesktopNotifications::Save() const {
  nlohmann::json entries = nlohmann::json::array();
  for (const Scheduled& entry : scheduled_) entries.push_back(ToJson(entry));
  file_.Write({{"scheduled", entries}});
}

void DesktopNotifications::CancelAll() {
  scheduled_.clear();
  Save();
}

// Channels live in memory only and are not part of the saved file; registering an id again
// replaces the earlier channel.
void DesktopNotifications::RegisterChannel(const NotificationChannel& channel) { channels_[channel.id] = channel; }

void DesktopNotifications::SendNotification(const Notification& notification, const std::string& channelId) {
  scheduled_.push_back({notification, channelId});
  Save();
}

void DesktopNotifications::BeginFrame() {
  if (notifier_.empty() && !showInGame) return;  // nowhere to show them yet: they wait
  for (const Notification& notification : missed_) Show(notification);
  missed_.clear();
  const TimePoint now = clock_.Now();
  // Moves what is still to come to the front and what is due to the back, each part in the order
  // sent. At time 10, fire times 12, 9, 15, 10 become 12, 15 and then 9, 10, with `due` at the 9.
  const auto due = std::stable_partition(scheduled_.begin(), scheduled_.end(), [now](const Scheduled& s) { return s.notification.fireTime > now; });
  if (due == scheduled_.end()) return;
  // The due entries move to a list of their own, so a showInGame callback that sends another
  // notification cannot disturb the loop that shows them.
  std::vector<Scheduled> shown(std::make_move_iterator(due), std::make_move_iterator(scheduled_.end()));
  scheduled_.erase(due, scheduled_.end());
  Save();
  for (const Scheduled& entry : shown) Show(entry.notification);
}

void DesktopNotifications::Show(const Notification& notification) {
  if (ShowOnDesktop(notification)) return;
  if (showInGame) {
    showInGame(notification);
  } else {
    Log::Info("Notification: " + notification.title + ": " + notification.text);
  }
}

bool DesktopNotifications::ShowOnDesktop(const Notification& notification) const {
  if (notifier_.empty()) return false;
  // Each text is one argument of its own, after "--", so no text can become an option or a command.
  std::string program = notifier_.string();
  std::string appName = "--app-name=Grombolt";
  std::string endOfOptions = "--";
  // The argument array needs writable characters, hence the copies; they have to last only until
  // posix_spawn returns.
  std::string title = notification.title;
  std::string text = notification.text;
  char* argv[] = {program.data(), appName.data(), endOfOptions.data(), title.data(), text.data(), nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
    Log::Warning("notifications: " + program + " could not be started; shown in the game instead");
    return false;
  }
  // Waiting for the child clears its process entry once it ends; a detached thread does it so that
  // the frame is not held up.
  std::thread([child] { ::waitpid(child, nullptr, 0); }).detach();
  return true;
}

}  // namespace grombolt
