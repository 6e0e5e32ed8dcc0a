#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/campaign/SavesCollection.h"
#include "platform/engine.h"

namespace grombolt {

// The sign-in piece of a screen: signs the player in to the game service on its button, shows the
// signed-in or the signed-out piece, and reports the score (the co-op wins) once per sign-in.
class LeaderboardManager : public Component {
 public:
  // The game's one leaderboard, a setting of the build.
  static const std::string kLeaderboardId;

  static bool mSaving;
  static bool syncWithCloud;

  static void Describe(ComponentKind& kind);

  void Authenticate();
  // Switches the screen to signed out; the game service itself stays signed in.
  void SignOut();
  void ShowLeaderboard() {}

  // Sends the player's co-op wins; what the service answers is not waited for.
  static void ReportScore(World& world);
  static void CloudSync() {}
  // The record in the resources file's own format, and back; no bytes give a new player's record,
  // and so do bytes that are no such record (after logging why).
  static std::vector<std::uint8_t> GetBinary(const SavesCollection& savesCollection);
  static SavesCollection GetCollection(std::span<const std::uint8_t> data);

  Ref<Object> signedInUI;
  Ref<Object> unsignedInUI;

 private:
  void SignedIn();
};

}  // namespace grombolt
