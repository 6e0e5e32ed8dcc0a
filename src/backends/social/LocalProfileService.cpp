/*
 * Plays the part of a game service with two JSON files, one for the player's profile and one for
 * scores keyed by leaderboard. Authenticate reads the profile, or makes one, and remembers its id;
 * ReportScore refuses scores until that id is set. The files are read and written within the call
 * itself, and only the outcome goes through the main thread's queue.
 */
#include "backends/social/LocalProfileService.h"

#include <cstdio>
#include <memory>
#include <random>

#include "engine/Log.h"
#include "engine/World.h"

namespace grombolt {

namespace {

// A new profile's id, unique enough for one machine's players; drawn apart from the game's seeded
// chance so that a sign-in does not change a repeated run.
std::string NewUserId() {
  std::random_device device;
  char id[32];
  // Two draws of eight hex digits each: 6 characters of prefix, 16 digits and the terminator take
  // 23 of the 32 bytes.
  std::snprintf(id, sizeof id, "local-%08x%08x", device(), device());
  return id;
}

}  // namespace

GameService& GameService::Of(World& world) {
  if (GameService* service = world.FindSystem<GameService>()) return *service;
  return world.AddSystem(std::make_unique<LocalProfileService>(world.dataFolder(), world.mainThread()));
}

LocalProfileService::LocalProfileService(const std::filesystem::path& dataFolder, MainThread mainThread)
    : profile_(dataFolder.empty() ? std::filesystem::path() : dataFolder / kProfileFile),
      scores_(dataFolder.empty() ? std::filesystem::path() : dataFolder / kScoresFile),
      mainThread_(std::move(mainThread)) {}

void LocalProfileService::Authenticate(std::function<void(bool success)> done) {
  std::string id = ReadOrMakeProfile();
  // An id from an earlier sign-in stays when the profile cannot be read this time, and the call
  // then still reports success.
  if (!id.empty()) userId_ = std::move(id);
  Complete(std::move(done), !userId_.empty());
}

std::string LocalProfileService::ReadOrMakeProfile() {
  std::optional<nlohmann::json> profile = profile_.Read();
  // A damaged profile fails this sign-in; once it has been moved aside, the next attempt finds no
  // file and makes a new profile.
  if (!profile) return {};
  const auto id = profile->find("id");
  if (id != profile->end() && id->is_string() && !id->get<std::string>().empty()) return id->get<std::string>();
  // An id that is there but empty or not a string is refused rather than replaced, so the existing
  // file is not overwritten.
  if (id != profile->end()) {
    Log::Error(profile_.path().string() + ": \"id\" is not a player id");
    return {};
  }
  nlohmann::json made = {{"id", NewUserId()}, {"name", "Player"}};
  if (!profile_.Write(made)) return {};
  Log::Info("leaderboard: made the local profile " + made["id"].get<std::string>());
  return made["id"];
}

void LocalProfileService::ReportScore(std::int64_t score, const std::string& leaderboardId, std::function<void(bool success)> done) {
  if (userId_.empty()) {
    Log::Warning("leaderboard: a score for \"" + leaderboardId + "\" while nobody is signed in is dropped");
    Complete(std::move(done), false);
    return;
  }
  Complete(std::move(done), KeepScore(score, leaderboardId));
}

bool LocalProfileService::KeepScore(std::int64_t score, const std::string& leaderboardId) {
  std::optional<nlohmann::json> boards = scores_.Read();
  if (!boards) boards = nlohmann::json::object();
  nlohmann::json& board = (*boards)[leaderboardId];
  // A board not seen before is null here, and value() below throws on anything but an object.
  if (!board.is_object()) board = nlohmann::json::object();
  std::int64_t best = score;
  int reports = 0;
  try {
    // With a stored best of 120 after 3 reports, a score of 90 leaves best at 120, sets latest to
    // 90 and reports to 4. If a stored value has the wrong type, the defaults set above stand in
    // for what was not read.
    best = std::max(best, board.value("best", score));
    reports = board.value("reports", 0);
  } catch (const nlohmann::json::exception& error) {
    Log::Error(scores_.path().string() + ": \"" + leaderboardId + "\": " + error.what() + "; counted afresh");
  }
  board = {{"user", userId_}, {"latest", score}, {"best", best}, {"reports", reports + 1}};
  return scores_.Write(*boards);
}

void LocalProfileService::Complete(std::function<void(bool)> done, bool success) const {
  // Without a callback nothing is posted.
  if (done) mainThread_.Post([done = std::move(done), success] { done(success); });
}

}  // namespace grombolt
