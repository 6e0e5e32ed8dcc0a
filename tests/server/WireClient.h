#pragma once

// A bare client of the room server for tests and the load bench: it speaks the wire directly over
// ENet, records everything that arrives, and waits for messages with a deadline instead of sleeping.

#include <enet/enet.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "net/wire/RoomWire.h"

namespace grombolt::rooms::test {

class WireClient {
 public:
  WireClient();
  ~WireClient();
  WireClient(const WireClient&) = delete;
  WireClient& operator=(const WireClient&) = delete;

  bool Connect(const std::string& host, std::uint16_t port);
  // Connects and says Hello; true once welcomed.
  bool Join(const std::string& host, std::uint16_t port, const std::string& gameVersion = "1.1.0");
  void Disconnect();

  void Send(const wire::Message& message);
  void SendBytes(const std::vector<std::uint8_t>& bytes, wire::Channel channel = wire::Channel::Reliable);

  // Services the link until a message of kind T (that `match` accepts) has arrived, or the
  // deadline; each message is found once, earliest first.
  template <class T>
  std::optional<T> WaitFor(std::function<bool(const T&)> match = nullptr) {
    std::optional<T> found;
    Until([&] {
      taken_.resize(received.size());
      for (std::size_t i = 0; i < received.size(); ++i)
        if (auto* message = std::get_if<T>(&received[i]); message && !taken_[i] && (!match || match(*message))) {
          found = *message;
          taken_[i] = true;
          return true;
        }
      return false;
    });
    return found;
  }
  // Until the server ends the connection, or the deadline.
  bool WaitDisconnected();
  // Lets the link run for a moment without waiting for anything.
  void Service(int milliseconds);

  // The next answer to a matchmaking request: JoinedRoom, JoinRandomFailed or Redirect.
  std::optional<wire::Message> WaitForMatchmaking();
  // A room to be in: JoinRandom, following a Redirect once, else CreateRoom.
  std::optional<wire::JoinedRoom> EnterAnyRoom();

  std::vector<wire::Message> received;
  bool disconnected = false;
  std::chrono::milliseconds deadline{10'000};
  std::string appId = "grombolt";
  std::string host;

 private:
  bool Until(const std::function<bool()>& done);
  void Pump(int timeoutMs);

  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;
  std::vector<bool> taken_;  // of received[]: already found by WaitFor
  std::string gameVersion_ = "1.1.0";
};

// Every message of kind T in `messages`.
template <class T>
std::vector<T> AllOf(const std::vector<wire::Message>& messages) {
  std::vector<T> found;
  for (const wire::Message& message : messages)
    if (auto* m = std::get_if<T>(&message)) found.push_back(*m);
  return found;
}

}  // namespace grombolt::rooms::test
