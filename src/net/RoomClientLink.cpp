#include "net/RoomClientLink.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <utility>

namespace grombolt::net {
namespace {

// ENet retransmits and pings on its own clock: the thread wakes at least this often to let it.
constexpr int kServicePeriodMs = 5;
// On the way out, the server gets this long to hear the goodbye.
constexpr auto kStopTime = std::chrono::seconds(1);

}  // namespace

RoomClient::Link::Link() : wakeFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), thread_([this] { Run(); }) {}

RoomClient::Link::~Link() {
  stopping_ = true;
  Push(CloseCommand{});
  thread_.join();
  if (wakeFd_ >= 0) close(wakeFd_);
}

std::uint64_t RoomClient::Link::Open(const RoomClientSettings& settings) {
  Push(OpenCommand{++lastSession_, settings});
  return lastSession_;
}

void RoomClient::Link::Close() { Push(CloseCommand{}); }

void RoomClient::Link::Send(wire::Message message) { Push(std::move(message)); }

std::vector<LinkEvent> RoomClient::Link::Take() {
  std::lock_guard lock(mutex_);
  return std::exchange(events_, {});
}

void RoomClient::Link::Push(Command command) {
  {
    std::lock_guard lock(mutex_);
    commands_.push_back(std::move(command));
  }
  const std::uint64_t one = 1;
  if (wakeFd_ >= 0) (void)!write(wakeFd_, &one, sizeof one);
}

void RoomClient::Link::Run() {
  RoomNetwork network([this](LinkEvent event) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
  });
  while (!stopping_) {
    Apply(network);
    network.Service();
    Wait(network);
  }
  Apply(network);
  const auto deadline = RoomNetwork::Clock::now() + kStopTime;
  while (!network.quiet() && RoomNetwork::Clock::now() < deadline) {
    network.Service();
    Wait(network);
  }
}

void RoomClient::Link::Apply(RoomNetwork& network) {
  std::vector<Command> commands;
  {
    std::lock_guard lock(mutex_);
    commands.swap(commands_);
  }
  for (const Command& command : commands) {
    if (const auto* open = std::get_if<OpenCommand>(&command)) {
      network.Open(open->session, open->settings);
    } else if (std::holds_alternative<CloseCommand>(command)) {
      network.Close();
    } else {
      network.Send(std::get<wire::Message>(command));
    }
  }
}

void RoomClient::Link::Wait(const RoomNetwork& network) const {
  std::array<pollfd, 2> fds{pollfd{wakeFd_, POLLIN, 0}, pollfd{network.socket(), POLLIN, 0}};
  const nfds_t count = network.socket() >= 0 ? 2 : 1;
  // With no socket yet there is nothing to service: sleep until the client asks for something.
  const bool woken = wakeFd_ >= 0;
  poll(fds.data(), count, count == 2 || !woken ? kServicePeriodMs : -1);
  std::uint64_t wakes = 0;
  if (fds[0].revents & POLLIN) (void)!read(wakeFd_, &wakes, sizeof wakes);
}

}  // namespace grombolt::net
