/*
 * Signs the player in through the game service, swaps two pieces of the screen to match, and sends
 * the count of co-op wins. Authenticate only starts the request; SignedIn runs from its callback,
 * on success, and reports the score before it switches the pieces. GetBinary and GetCollection
 * turn a saves record into bytes and back through SaveFileFormat and use no state of the
 * component.
 */
#include "game/services/LeaderboardManager.h"

#include "game/campaign/SaveFileFormat.h"
#include "game/campaign/SaveLoad.h"
#include "platform/schema.h"
#include "platform/social.h"

#ifndef GROMBOLT_LEADERBOARD_ID
#error "GROMBOLT_LEADERBOARD_ID: the leaderboard of the game service, set by the build"
#endif

namespace grombolt {

const std::string LeaderboardManager::kLeaderboardId = GROMBOLT_LEADERBOARD_ID;
bool LeaderboardManager::mSaving = false;
bool LeaderboardManager::syncWithCloud = false;

namespace {

// Either piece may be left unset; a null one is skipped.
void SetActive(const Ref<Object>& piece, bool active) {
  if (piece) piece->SetActive(active);
}

}  // namespace

void LeaderboardManager::Describe(ComponentKind& kind) {
  kind.Field("signedInUI", &LeaderboardManager::signedInUI)
      .Field("unsignedInUI", &LeaderboardManager::unsignedInUI)
      .Method("Authenticate", &LeaderboardManager::Authenticate)
      .Method("SignOut", &LeaderboardManager::SignOut)
      .Method("ShowLeaderboard", &LeaderboardManager::ShowLeaderboard);
}

void LeaderboardManager::Authenticate() {
  // The answer may come after this screen is gone.
  GameService::Of(world()).Authenticate([self = Ref<LeaderboardManager>(this)](bool success) {
    // A failed sign-in leaves both pieces as they were.
    if (success && self) self->SignedIn();
  });
}

void LeaderboardManager::SignedIn() {
  ReportScore(world());
  SetActive(unsignedInUI, false);
  SetActive(signedInUI, true);
}

void LeaderboardManager::SignOut() {
  syncWithCloud = false;
  SetActive(signedInUI, false);
  SetActive(unsignedInUI, true);
}

void LeaderboardManager::ReportScore(World& world) {
  GameService::Of(world).ReportScore(SaveLoad::savesCollection.CountWins, kLeaderboardId, nullptr);
}

std::vector<std::uint8_t> LeaderboardManager::GetBinary(const SavesCollection& savesCollection) {
  return SaveFileFormat::Write(savesCollection);
}

SavesCollection LeaderboardManager::GetCollection(std::span<const std::uint8_t> data) {
  // Empty data is answered before the reader sees it, so a player with no record causes no error
  // in the log.
  if (data.empty()) return SavesCollection();
  // Only SaveFormatError is turned into a new record; an exception of another type passes on to
  // the caller.
  try {
    return SaveFileFormat::ReadSaves(data);
  } catch (const SaveFormatError& error) {
    Log::Error(std::string("LeaderboardManager: the saved resources are no resources record: ") + error.what());
    return SavesCollection();
  }
}

}  // namespace grombolt
