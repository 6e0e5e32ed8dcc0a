/*
 * Tracks each room's players and the places held for clients on their way to it, beside a player
 * total for each worker. ReserveRandom holds a place and ClaimPlace later turns a held or free one
 * into a player; MakeRoom counts the creator itself, so no claim is made for it. Left undoes
 * either and drops the room with its last player. Public methods take the mutex; FreePlaces
 * expects it held.
 */
#include "server/Matchmaker.h"

#include <algorithm>
#include <cstdio>

namespace grombolt::rooms {
namespace {

// Long enough for a client to connect to another worker or server and say Hello.
constexpr std::chrono::seconds kPlaceHeldFor{10};

}  // namespace

Matchmaker::Matchmaker(int workers) : workers_(workers), workerPlayers_(workers, 0), names_(std::random_device{}()) {}

std::string Matchmaker::AppKey(const std::string& appId, const std::string& gameVersion) {
  // The separator keeps "ab" with "c" apart from "a" with "bc".
  return appId + '\n' + gameVersion;
}

std::size_t Matchmaker::FreePlaces(Entry& entry, Clock::time_point now) {
  // Lapsed holds are removed only here, so callers run this before they trust `held`.
  std::erase_if(entry.held, [&](Clock::time_point until) { return until <= now; });
  std::size_t taken = entry.players + entry.held.size();
  return taken < entry.options.maxPlayers ? entry.options.maxPlayers - taken : 0;
}

std::optional<Placement> Matchmaker::ReserveRandom(const std::string& app, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  for (auto& [name, entry] : rooms_) {
    if (entry.app != app || !entry.options.visible || !entry.options.open || FreePlaces(entry, now) == 0) continue;
    entry.held.push_back(now + kPlaceHeldFor);
    return Placement{entry.worker, name, entry.options.maxPlayers};
  }
  return std::nullopt;
}

int Matchmaker::LeastLoadedWorker() const {
  std::lock_guard lock(mutex_);
  // Worker 0 is passed over unless it is alone; on a tie the lowest index wins.
  int first = workers_ == 1 ? 0 : 1;
  return static_cast<int>(std::min_element(workerPlayers_.begin() + first, workerPlayers_.end()) - workerPlayers_.begin());
}

std::string Matchmaker::MakeRoom(const std::string& app, int worker, RoomOptions options) {
  std::lock_guard lock(mutex_);
  std::string name;
  do {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(names_()));
    name = text;
  } while (rooms_.contains(name));
  rooms_[name] = Entry{app, worker, options, 1, {}};
  ++workerPlayers_[worker];
  return name;
}

std::optional<int> Matchmaker::WorkerOf(const std::string& room, const std::string& app) const {
  std::lock_guard lock(mutex_);
  auto found = rooms_.find(room);
  if (found == rooms_.end() || found->second.app != app) return std::nullopt;
  return found->second.worker;
}

bool Matchmaker::ClaimPlace(const std::string& room, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  auto found = rooms_.find(room);
  if (found == rooms_.end()) return false;
  Entry& entry = found->second;
  // Called only to drop lapsed holds; the result is not needed.
  FreePlaces(entry, now);
  if (!entry.options.open) return false;
  // Holds carry no client identity, so the oldest is used up. Players and holds together stay
  // within maxPlayers, so a live hold proves there is room for one more.
  if (!entry.held.empty()) {
    entry.held.erase(entry.held.begin());
  } else if (entry.players >= entry.options.maxPlayers) {
    return false;
  }
  ++entry.players;
  ++workerPlayers_[entry.worker];
  return true;
}

void Matchmaker::Left(const std::string& room) {
  std::lock_guard lock(mutex_);
  auto found = rooms_.find(room);
  if (found == rooms_.end()) return;
  // The worker's count goes down first, because erasing the room invalidates `found`.
  --workerPlayers_[found->second.worker];
  if (--found->second.players == 0) rooms_.erase(found);
}

void Matchmaker::FlagsChanged(const std::string& room, bool visible, bool open) {
  std::lock_guard lock(mutex_);
  auto found = rooms_.find(room);
  if (found == rooms_.end()) return;
  found->second.options.visible = visible;
  found->second.options.open = open;
}

std::vector<OpenRoom> Matchmaker::OpenRooms(Clock::time_point now) {
  std::lock_guard lock(mutex_);
  std::vector<OpenRoom> open;
  for (auto& [name, entry] : rooms_) {
    if (entry.options.visible && entry.options.open && FreePlaces(entry, now) > 0)
      open.push_back({entry.app, name, entry.worker, entry.options.maxPlayers});
  }
  return open;
}

std::size_t Matchmaker::players() const {
  std::lock_guard lock(mutex_);
  std::size_t total = 0;
  for (std::size_t count : workerPlayers_) total += count;
  return total;
}

}  // namespace grombolt::rooms
