#pragma once

namespace grombolt {

class World;

// The reward for time away from the game: 50 for each whole hour since the last play, at most
// 200. Not a component: one object for the run, made on the first request.
class OfflineManager {
 public:
  static constexpr int kRewardPerHour = 50;
  static constexpr int kMaxReward = 200;
  static constexpr const char* kLastPlayKey = "lastimePlay";

  static OfflineManager& getInstance();

  // Works out `offlineReward` from the stored time of the last play and restarts the clock from
  // now. A clock set back (now before the stored time) leaves the reward as it was.
  void Init(World& world);

  int offlineReward = 0;
};

}  // namespace grombolt
