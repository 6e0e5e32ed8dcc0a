#pragma once

// The directory of room servers in Redis: each server publishes its load and its open rooms under
// a key that expires unless refreshed, so the rooms of a server that died leave with it. A server
// asks it for an open room elsewhere, or for a server less loaded than itself.

#include <hiredis/hiredis.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "net/wire/RoomWire.h"
#include "server/Matchmaker.h"

namespace grombolt::rooms {

// How other servers send clients to this one.
struct ServerAddress {
  std::string host;
  std::uint16_t port = 0;  // the first worker's
  std::size_t capacity = 0;
};

class Directory {
 public:
  // `url` is "redis://HOST:PORT" (PORT defaults to 6379); nothing else of it is used.
  static std::unique_ptr<Directory> Connect(const std::string& url, ServerAddress self, std::string& error);
  ~Directory();  // takes this server out
  Directory(const Directory&) = delete;
  Directory& operator=(const Directory&) = delete;

  // Publishes this server's load and open rooms, `ports` being its workers'. Returns what went
  // wrong, or an empty string.
  std::string Publish(std::size_t players, const std::vector<OpenRoom>& rooms, const std::vector<std::uint16_t>& ports);
  // An open room of `app` on another server, as a redirect to it.
  std::optional<wire::Redirect> FindOpenRoom(const std::string& app);
  // Another server whose share of its capacity in use is clearly below this one's.
  std::optional<wire::Redirect> LessLoadedServer(std::size_t players);

 private:
  struct Listing;
  Directory(std::string host, int port, ServerAddress self);
  bool Reconnect(std::string& error);
  std::vector<Listing> OtherServers();
  // A reply to a command of fixed words and values: no argument ever becomes command syntax.
  std::unique_ptr<redisReply, void (*)(void*)> Command(const std::vector<std::string>& words);

  std::mutex mutex_;
  std::string redisHost_;
  int redisPort_;
  ServerAddress self_;
  std::string id_;
  redisContext* redis_ = nullptr;
};

}  // namespace grombolt::rooms
