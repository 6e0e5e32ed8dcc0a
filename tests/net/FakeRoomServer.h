#pragma once

// A room server reduced to what a client test needs to see and say: it listens on a free port of a
// loopback address, records what each client sends and answers only what the test tells it to. Pumped on the
// test's own thread.

#include <cstdint>
#include <vector>

#include "net/wire/RoomWire.h"

struct _ENetHost;
struct _ENetPeer;

namespace grombolt::net::test {

class FakeRoomServer {
 public:
  explicit FakeRoomServer(const char* host = "127.0.0.1");
  ~FakeRoomServer();
  FakeRoomServer(const FakeRoomServer&) = delete;
  FakeRoomServer& operator=(const FakeRoomServer&) = delete;

  std::uint16_t port() const;
  // Takes in what has arrived; answers a Hello with Welcome while `welcome` is set.
  void Pump();
  // To the client that connected last.
  void Send(const wire::Message& message);
  // Cuts every client off without a word, as a dead server would.
  void Vanish();
  // The last client has acknowledged everything reliable sent to it.
  bool delivered() const;
  // No client is connected.
  bool idle() const { return !host_ || connections == disconnections; }

  bool welcome = true;
  std::vector<wire::Message> received;
  int connections = 0;
  int disconnections = 0;

 private:
  _ENetHost* host_ = nullptr;
  _ENetPeer* client_ = nullptr;
};

}  // namespace grombolt::net::test
