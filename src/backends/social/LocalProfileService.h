#pragma once

#include <filesystem>
#include <string>

#include "backends/social/JsonDataFile.h"
#include "engine/MainThread.h"
#include "platform/social.h"

namespace grombolt {

// The game service of a desktop: one local profile, made at the first sign-in, and the scores
// reported to each leaderboard, both in files of the data folder. Completions are posted to the
// main thread, as a network service's would arrive.
class LocalProfileService : public GameService {
 public:
  static constexpr const char* kProfileFile = "social/profile.json";
  static constexpr const char* kScoresFile = "social/scores.json";

  LocalProfileService(const std::filesystem::path& dataFolder, MainThread mainThread);

  // Fails when the profile can be neither read nor made.
  void Authenticate(std::function<void(bool success)> done) override;
  // Keeps the score as the board's latest and, when higher, its best. Fails while signed out.
  void ReportScore(std::int64_t score, const std::string& leaderboardId, std::function<void(bool success)> done) override;
  std::string localUserId() const override { return userId_; }

 private:
  std::string ReadOrMakeProfile();
  bool KeepScore(std::int64_t score, const std::string& leaderboardId);
  void Complete(std::function<void(bool)> done, bool success) const;

  JsonDataFile profile_;
  JsonDataFile scores_;
  MainThread mainThread_;
  std::string userId_;
};

}  // namespace grombolt
