#pragma once

// The server's table of rooms, shared by its worker threads under one mutex: which rooms exist on
// which worker, for which application and game version, with how many players and free places.
// Rooms themselves live on their worker; this table is what matchmaking decides by.

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/Room.h"

namespace grombolt::rooms {

struct Placement {
  int worker = 0;
  std::string room;
  std::uint8_t maxPlayers = 2;
};

// An open, visible room with a free place, as the directory publishes it.
struct OpenRoom {
  std::string app;
  std::string room;
  int worker = 0;
  std::uint8_t maxPlayers = 2;
};

class Matchmaker {
 public:
  using Clock = std::chrono::steady_clock;
  // With more than one worker the first one only receives clients and sends them on; with one it
  // holds the rooms too.
  explicit Matchmaker(int workers);

  // The key that keeps clients of another application or game version apart.
  static std::string AppKey(const std::string& appId, const std::string& gameVersion);

  // A visible, open room of `app` with a free place, that place held for a while for the client
  // sent there.
  std::optional<Placement> ReserveRandom(const std::string& app, Clock::time_point now);
  // The worker with the fewest players among those that hold rooms.
  int LeastLoadedWorker() const;
  int workers() const { return workers_; }
  bool HoldsRooms(int worker) const { return workers_ == 1 || worker > 0; }

  // A fresh name for a room made by worker `worker`, its first player counted.
  std::string MakeRoom(const std::string& app, int worker, RoomOptions options);
  // Where a room of `app` is, if there is one by that name.
  std::optional<int> WorkerOf(const std::string& room, const std::string& app) const;
  // Takes a place in the room (a held one if there is one); false when it is closed or full.
  bool ClaimPlace(const std::string& room, Clock::time_point now);
  void Left(const std::string& room);
  void FlagsChanged(const std::string& room, bool visible, bool open);

  std::vector<OpenRoom> OpenRooms(Clock::time_point now);
  std::size_t players() const;

 private:
  struct Entry {
    std::string app;
    int worker = 0;
    RoomOptions options;
    std::size_t players = 0;
    std::vector<Clock::time_point> held;  // places held for redirected clients, until then
  };
  static std::size_t FreePlaces(Entry& entry, Clock::time_point now);

  mutable std::mutex mutex_;
  int workers_;
  std::unordered_map<std::string, Entry> rooms_;
  std::vector<std::size_t> workerPlayers_;
  std::mt19937_64 names_;
};

}  // namespace grombolt::rooms
