/*
 * Finds a co-op partner and starts the battle. Becoming active connects to the room service and
 * sets a timer; the service's callbacks then join a random room or, failing that, create one. The
 * battle starts when the room fills, on the master client, or when the timer runs out with this
 * client in a room. Both ways settle the double-health charge before loading a random arena, while
 * failures lead to the main menu's no-internet panel.
 */
#include "game/coop/ConnectionManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/arena/ShadowChanger.h"
#include "game/campaign/LevelProgressManager.h"
#include "game/campaign/SaveLoad.h"
#include "game/coop/CoopContract.h"
#include "game/frontend/LoadingScreenManager.h"
#include "game/frontend/MainMenu.h"
#include "game/services/AnalyticsManager.h"
#include "platform/schema.h"

namespace grombolt {
namespace {

constexpr const char* kTimedLoad = "TimedLoad";
// A full ring empties in this many seconds of waiting.
constexpr float kRingSeconds = 60;

// "00." and a whole number of at least two digits.
std::string Clock(long long value) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "00.%02lld", value);
  return digits;
}

}  // namespace

void ConnectionManager::Describe(ComponentKind& kind) {
  kind.Field("sendRate", &ConnectionManager::sendRate)
      .Field("textAverageTime", &ConnectionManager::textAverageTime)
      .Field("textWaitingTime", &ConnectionManager::textWaitingTime)
      .Field("imageTimer", &ConnectionManager::imageTimer)
      .Method("Disconnect", &ConnectionManager::Disconnect);
}

ConnectionManager::ConnectionManager()
    : sendRate(coop::kDefaultSendRate),
      locations(coop::kArenas.begin(), coop::kArenas.end()), maxPlayers(coop::kPlayersPerRoom) {}

// Rounds to the nearest second, so 7.6 shows as "00.08".
std::string ConnectionManager::WaitingText(double seconds) { return Clock(std::llrint(seconds)); }

// The first caller installs the service and starts listening, so Start and BecameActive may come
// in either order.
room::RoomService& ConnectionManager::Service() {
  if (!service_) {
    service_ = &room::RoomService::Install(world());
    listening_ = service_->Listen(*this);
  }
  return *service_;
}

void ConnectionManager::Start() {
  room::RoomService& service = Service();
  service.SetSendRate(sendRate);
  service.SetSerializationRate(sendRate);
  service.SetAutomaticallySyncScene(true);
}

void ConnectionManager::BecameActive() { BeginMatchmaking(); }

void ConnectionManager::BeginMatchmaking() {
  AnalyticsManager::ReportButton("Coop_play");
  Random& random = world().random();
  const int average = random.Range(30, 41);
  if (textAverageTime) textAverageTime->text = Clock(average);
  // The upper bound is exclusive: an average of 30 gives 20 to 24 seconds, one of 40 gives 20 to
  // 34, so the timer ends before the average shown.
  timeToLoadBot = static_cast<float>(random.Range(20, average - 5));
  if (imageTimer) imageTimer->fillAmount = 1;
  timeWaiting = 0;
  Service().ConnectUsingSettings(std::string(coop::kGameVersion));
  Schedule(kTimedLoad, timeToLoadBot, [this] { TimedLoad(); });
}

void ConnectionManager::Frame() {
  const float frame = time().deltaTime();
  timeWaiting += frame;
  ShowWaiting();
  // After 30 seconds the ring is half full; the clamp holds it at zero past 60.
  if (imageTimer) imageTimer->fillAmount = std::max(0.0f, imageTimer->fillAmount - frame / kRingSeconds);
}

void ConnectionManager::ShowWaiting() {
  if (textWaitingTime) textWaitingTime->text = WaitingText(timeWaiting);
}

void ConnectionManager::OnConnectedToMaster() { Service().JoinRandomRoom(); }

void ConnectionManager::OnJoinRandomFailed() { Service().CreateRoom(maxPlayers); }

void ConnectionManager::OnPlayerEnteredRoom(const room::Player& player) {
  (void)player;
  Log::Info("PlayerConnected");
  if (AnalyticsManager* analytics = AnalyticsManager::instance()) analytics->OnStartLevel("Coop");
  room::RoomService& service = Service();
  if (!service.isMasterClient()) return;
  if (service.playerCount() < maxPlayers) return;
  Log::Info("All here");
  // Left running, the timer would spend a second charge and load another arena.
  CancelScheduled(kTimedLoad);
  service.SetRoomVisible(false);
  service.SetRoomOpen(false);
  TakeDoubleHealth();
  LoadRandomArena();
}

void ConnectionManager::TimedLoad() {
  room::RoomService& service = Service();
  // No room by now counts as a failed connection.
  if (!service.inRoom()) {
    OnConnectionFail();
    return;
  }
  TakeDoubleHealth();
  LoadRandomArena();
  service.SetRoomOpen(false);
}

// The client that starts the battle spends one charge for it if it has one.
void ConnectionManager::TakeDoubleHealth() {
  // Decided before the count drops: with one charge left the count goes to 0 and the flag is still
  // true. With none, the flag is cleared, so an earlier battle's value does not carry over.
  const bool spend = SaveLoad::savesCollection.CountDH > 0;
  if (spend) SaveLoad::DecreaseDH(1);
  LevelProgressManager::isDoubleHealth = spend;
}

void ConnectionManager::LoadRandomArena() {
  if (locations.empty()) return;
  const std::string& scene = locations[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(locations.size())))];
  if (ShadowChanger* shadows = ShadowChanger::instance.get()) shadows->LoadTextures(scene);
  Service().LoadLevel(scene);
}

void ConnectionManager::OnConnectionFail(const std::string& reason) {
  (void)reason;
  OnConnectionFail();
}

void ConnectionManager::OnFailedToConnect(const std::string& reason) {
  (void)reason;
  OnConnectionFail();
}

void ConnectionManager::OnConnectionFail() {
  // A timer still pending could otherwise call TimedLoad after the failure has been handled.
  CancelAllScheduled();
  MainMenu::currentPanel = MainMenu::Panels::NoInternet;
  LoadingScreenManager::LoadScene(world(), "MainMenu", Color::black());
}

// The timer goes first, or it would find no room and open the no-internet panel after a deliberate
// exit.
void ConnectionManager::Disconnect() {
  CancelAllScheduled();
  Service().Disconnect();
}

}  // namespace grombolt
