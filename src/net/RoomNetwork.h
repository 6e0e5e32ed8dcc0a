#pragma once

// The ENet side of a room client, driven by its network thread alone: the host, the connection to
// the current server and its greeting, redirects to another server, goodbyes to servers left
// behind, and the time-outs that turn a silent server into a failure.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "net/RoomClient.h"

struct _ENetHost;
struct _ENetPeer;
struct _ENetEvent;

namespace grombolt::net {

// What the network thread hands to the client's thread.
struct LinkEvent {
  enum class Kind { Message, ConnectingFailed, ConnectionFailed };
  Kind kind = Kind::Message;
  std::uint64_t session = 0;
  wire::Message message;  // Kind::Message only: a server message, Welcome at most once a session
  std::string reason;     // the failures only
};

class RoomNetwork {
 public:
  using Clock = std::chrono::steady_clock;
  explicit RoomNetwork(std::function<void(LinkEvent)> emit);
  ~RoomNetwork();
  RoomNetwork(const RoomNetwork&) = delete;
  RoomNetwork& operator=(const RoomNetwork&) = delete;

  void Open(std::uint64_t session, const RoomClientSettings& settings);
  void Close();
  void Send(const wire::Message& message);
  // Handles whatever the socket holds and the deadlines that have passed; never blocks.
  void Service();

  // The descriptor to wait on, -1 before the first connection.
  int socket() const;
  // No server is still being said goodbye to.
  bool quiet() const { return leaving_.empty(); }

 private:
  enum class Phase { Handshake, Greeting, Ready };
  struct Connection {
    _ENetPeer* peer = nullptr;
    std::string host;     // as asked for: a redirect with no host of its own means this one
    std::string address;  // HOST:PORT, for the reasons
    Phase phase = Phase::Handshake;
    Clock::time_point deadline;  // for a Welcome
    // Set on a redirect's server: after its Welcome this goes instead of telling the client.
    std::optional<wire::Message> join;
    std::uint32_t readySince = 0;  // ENet's clock at the Welcome
  };
  struct Leaving {
    _ENetPeer* peer = nullptr;
    Clock::time_point deadline;
  };

  // Emits the failure when no connection can be started.
  void Connect(const std::string& host, std::uint16_t port, std::optional<wire::Message> join);
  void Handle(const _ENetEvent& event);
  void Receive(const wire::Message& message);
  void Redirect(const wire::Redirect& redirect);
  // Ends the connection: a connecting failure before its Welcome, a connection failure after.
  void Fail(const std::string& reason);
  void LetGo();
  void CheckDeadlines();
  bool Silent(const _ENetPeer& peer) const;

 public:
  // Whether a link has been silent for `timeout` ms at ENet's clock `now`: nothing acknowledged since
  // `lastReceive` (0 while nothing has been yet) and the connection ready since `readySince`.
  static bool SilentFor(std::uint32_t timeout, std::uint32_t now, std::uint32_t lastReceive, std::uint32_t readySince);
  void Emit(wire::Message message);
  void Transmit(_ENetPeer* peer, const wire::Message& message);

  std::function<void(LinkEvent)> emit_;
  _ENetHost* host_ = nullptr;
  std::uint64_t session_ = 0;  // 0: none
  RoomClientSettings settings_;
  wire::CreateRoom matchmaking_;  // a redirect to an empty room creates one like the client asked for
  std::optional<Connection> connection_;
  std::vector<Leaving> leaving_;
};

}  // namespace grombolt::net
