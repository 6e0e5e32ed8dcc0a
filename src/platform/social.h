#pragma once

// What the game sees of its game service: signing the local player in and reporting scores to a
// leaderboard.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/EngineSystem.h"

namespace grombolt {

class World;

// Completions run on the main thread, in a later frame than the request.
class GameService : public EngineSystem {
 public:
  virtual void Authenticate(std::function<void(bool success)> done) = 0;
  virtual void ReportScore(std::int64_t score, const std::string& leaderboardId, std::function<void(bool success)> done) = 0;
  // The signed-in player's id; empty while nobody is signed in.
  virtual std::string localUserId() const = 0;

  // The world's service: the desktop one (a local profile in the data folder) unless another was
  // added to the world first. Adds a system: call it from a component, not a system.
  static GameService& Of(World& world);
};

}  // namespace grombolt
