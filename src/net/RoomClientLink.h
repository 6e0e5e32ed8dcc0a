#pragma once

// Between a RoomClient and its network thread: what the client sends waits in one queue for the
// thread, what the thread hears waits in another for the client's Service(). The thread sleeps on
// the socket and on a wake-up descriptor, so a send leaves at once rather than at the next poll.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <variant>
#include <vector>

#include "net/RoomClient.h"
#include "net/RoomNetwork.h"

namespace grombolt::net {

class RoomClient::Link {
 public:
  Link();
  ~Link();  // says goodbye to the server and waits a moment for it to hear
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

  // Ends any earlier connection and starts one; its events carry the returned session number.
  std::uint64_t Open(const RoomClientSettings& settings);
  void Close();
  // Sent in the order handed over, once the connection is ready; dropped without a connection.
  void Send(wire::Message message);
  std::vector<LinkEvent> Take();

 private:
  struct OpenCommand {
    std::uint64_t session = 0;
    RoomClientSettings settings;
  };
  struct CloseCommand {};
  using Command = std::variant<OpenCommand, CloseCommand, wire::Message>;

  void Push(Command command);
  void Run();
  void Apply(RoomNetwork& network);
  void Wait(const RoomNetwork& network) const;

  std::mutex mutex_;
  std::vector<Command> commands_;
  std::vector<LinkEvent> events_;
  std::uint64_t lastSession_ = 0;
  std::atomic<bool> stopping_{false};
  int wakeFd_ = -1;
  std::thread thread_;
};

}  // namespace grombolt::net
