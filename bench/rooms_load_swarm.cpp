/*
 * Drives the simulated clients as small state machines, split over shards that own one ENet host
 * and one thread each. A shard's loop handles arriving events, opens a few connections and then
 * ticks its clients; OnMessage moves a client from phase to phase, and Tick sends whatever the
 * phase calls for. Other threads reach a running shard only through atomic flags and the ready
 * count. The totals are plain data of the shard's thread, so Finish joins that thread before
 * reading them.
 */
#include "rooms_load_swarm.h"

#include <memory>

#include "net/wire/RoomWire.h"

namespace grombolt::bench {
namespace {

using Clock = std::chrono::steady_clock;
// One epoch for all shards, so a stamp made on one thread can be compared with the clock on
// another.
const Clock::time_point kEpoch = Clock::now();

// Send times travel as microseconds since the bench started, in 31 bits: they wrap after half an
// hour, far longer than a latency.
std::int32_t Stamp(Clock::time_point now) {
  auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now - kEpoch).count();
  return static_cast<std::int32_t>(micros & 0x7FFFFFFF);
}
// The mask makes the difference right across a wrap: with stamp 0x7FFFFFF0 and a present stamp of
// 0x10, the subtraction gives 0x80000020 as unsigned, and masking leaves 0x20, that is 32
// microseconds.
std::uint32_t MicrosSince(std::int32_t stamp, Clock::time_point now) {
  return static_cast<std::uint32_t>(Stamp(now) - stamp) & 0x7FFFFFFF;
}

// New connections per shard and loop, so that the first port is never asked for more peers at once
// than it holds.
constexpr int kConnectsPerLoop = 4;

// Waiting: for Welcome, or for the answer to a matchmaking request.
enum class Phase { Idle, Connecting, Waiting, Matching, InRoom };

// ENet peers keep raw pointers to these in their data field, so a shard's vector must not grow or
// be reordered once it is running.
struct SimClient {
  int index = 0;
  ENetPeer* peer = nullptr;
  Phase phase = Phase::Idle;
  bool partnered = false;
  wire::ViewId view = 0;
  std::uint16_t port = 0;
  // What to ask for once welcomed: a named room, a new room, or (empty, !create) a random one.
  std::string room;
  bool create = false;
  Clock::time_point nextStream, nextCall;
};

}  // namespace

class LoadSwarm::Shard {
 public:
  Shard(const SwarmSettings& settings, std::vector<int> indices) : settings_(settings) {
    for (int index : indices) {
      SimClient& client = clients_.emplace_back();
      client.index = index;
    }
    // Room-mode clients pass through the first port on their way to a worker: twice the peers.
    host_ = enet_host_create(nullptr, clients_.size() * 2 + 8, wire::kChannelCount, 0, 0);
  }
  ~Shard() {
    Stop();
    if (host_) enet_host_destroy(host_);
  }

  // The flag goes up before the thread starts, since the loop ends as soon as it reads false.
  void Start() {
    running_ = true;
    thread_ = std::thread([this] { Loop(); });
  }
  // May be called again, as the destructor does after Finish: a joined thread is no longer
  // joinable.
  void Stop() {
    running_ = false;
    if (thread_.joinable()) thread_.join();
  }
  int ready() const { return ready_; }
  void StartMeasuring() { measureFrom_ = true; }
  void StopSending() { sending_ = false; }
  const SwarmTotals& totals() const { return totals_; }

 private:
  void Loop() {
    std::size_t nextConnect = 0;
    while (running_) {
      ENetEvent event;
      // Waits at most a millisecond for traffic, so ticks stay frequent and Stop is noticed soon;
      // the inner loop then drains the events already queued without waiting.
      int got = enet_host_service(host_, &event, 1);
      while (got > 0) {
        OnEvent(event);
        got = enet_host_check_events(host_, &event);
      }
      // The request comes from another thread, but the reset happens here because this thread is
      // the one that writes the totals. It runs once, and latencies are kept only from then on.
      if (measureFrom_ && !measuring_) {
        totals_ = {};
        measuring_ = true;
      }
      for (int i = 0; i < kConnectsPerLoop && nextConnect < clients_.size(); ++i) {
        SimClient& client = clients_[nextConnect++];
        // In echo mode both members of a pair use the same port: with three ports, clients 0 and 1
        // take ports[0], 4 and 5 take ports[2], 6 and 7 take ports[0] again.
        client.port = settings_.echo ? settings_.ports[static_cast<std::size_t>(client.index / 2) % settings_.ports.size()]
                                     : settings_.ports.front();
        // In room mode the even member of a pair makes the room and the odd one looks for it.
        client.create = !settings_.echo && client.index % 2 == 0;
        Connect(client, client.port);
      }
      Clock::time_point now = Clock::now();
      for (SimClient& client : clients_) Tick(client, now);
      enet_host_flush(host_);
    }
  }

  void Connect(SimClient& client, std::uint16_t port) {
    ENetAddress address{};
    enet_address_set_host_ip(&address, settings_.host.c_str());
    address.port = port;
    client.port = port;
    client.peer = enet_host_connect(host_, &address, wire::kChannelCount, 0);
    // This link is how OnEvent finds the client again from a bare peer.
    if (client.peer) client.peer->data = &client;
    client.phase = Phase::Connecting;
  }

  void Send(SimClient& client, const wire::Message& message) {
    std::vector<std::uint8_t> bytes = wire::Encode(message);
    wire::Channel channel = wire::ChannelOf(message);
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(),
                                            channel == wire::Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    // ENet owns the packet once the send succeeds; a refused one has to be freed here.
    if (enet_peer_send(client.peer, static_cast<enet_uint8>(channel), packet) < 0) enet_packet_destroy(packet);
  }

  void OnEvent(ENetEvent& event) {
    auto* client = static_cast<SimClient*>(event.peer->data);
    if (event.type == ENET_EVENT_TYPE_RECEIVE) {
      if (client) OnMessage(*client, wire::Decode({event.packet->data, event.packet->dataLength}));
      enet_packet_destroy(event.packet);
    } else if (event.type == ENET_EVENT_TYPE_DISCONNECT && client && client->phase != Phase::InRoom) {
      // The phase falls back to Connecting, so the greeting starts over, while room and create
      // keep what the client was after.
      Connect(*client, client->port);  // a connection that timed out while the server was busy
    } else if (event.type == ENET_EVENT_TYPE_CONNECT && client) {
      if (settings_.echo) {
        // The echo server has no greeting or rooms, so being connected already counts as
        // partnered.
        Enter(*client, true);
      } else {
        Send(*client, wire::Hello{wire::kProtocolVersion, "grombolt", "1.1.0"});
        client->phase = Phase::Waiting;
      }
    }
  }

  void OnMessage(SimClient& client, const wire::DecodeResult& decoded) {
    if (!decoded.message) return;
    const wire::Message& message = *decoded.message;
    Clock::time_point now = Clock::now();
    // Relayed updates are tried first, with or without a sender; both forms feed the same counter
    // and carry the stamp in front.
    if (auto* update = std::get_if<wire::StreamFrom>(&message)) return Received(update->values, now, totals_.streamsReceived);
    if (auto* update = std::get_if<wire::Stream>(&message)) return Received(update->values, now, totals_.streamsReceived);
    if (auto* call = std::get_if<wire::CallFrom>(&message)) return Received(call->arguments, now, totals_.callsReceived);
    if (auto* call = std::get_if<wire::Call>(&message)) return Received(call->arguments, now, totals_.callsReceived);
    // Only marks the client as ready to ask; the request itself goes out from the next Tick.
    if (std::holds_alternative<wire::Welcome>(message)) {
      client.phase = Phase::Matching;
    } else if (auto* joined = std::get_if<wire::JoinedRoom>(&message)) {
      // The view number derives from the player's number in the room, and Create announces it
      // before Enter allows any stream or call to use it.
      client.view = joined->you * wire::kViewsPerPlayer + 1;
      Send(client, wire::Create{client.view, false, "Tank", {}, {}});
      // With two players listed the partner is already there. Otherwise the client enters alone
      // and PlayerEntered counts it later, so a full pair adds two to ready_.
      Enter(client, joined->players.size() >= 2);
    } else if (std::holds_alternative<wire::PlayerEntered>(message)) {
      client.partnered = true;
      ++ready_;
    } else if (std::holds_alternative<wire::JoinRandomFailed>(message)) {
      client.phase = Phase::Matching;  // asks again on the next loop
    } else if (auto* redirect = std::get_if<wire::Redirect>(&message)) {
      // A named room will be joined on the new port; an empty name means making one there, even
      // for a client that had asked for a random room.
      client.room = redirect->room;
      client.create = redirect->room.empty();
      // Cleared before Connect, which may get this very peer slot back and set the link anew.
      client.peer->data = nullptr;
      enet_peer_disconnect_now(client.peer, 0);
      Connect(client, redirect->port);
    }
  }

  void Enter(SimClient& client, bool partnered) {
    client.phase = Phase::InRoom;
    client.partnered = partnered;
    if (partnered) ++ready_;
    // Spread the clients over the stream period so that they do not all send in the same millisecond.
    Clock::time_point now = Clock::now();
    auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1 / settings_.streamHz));
    // At 30 Hz the period is about 33.3 ms, so client 0 starts at once, client 48 about 16.5 ms
    // later, and client 97 at once again.
    client.nextStream = now + period * (client.index % 97) / 97;
    client.nextCall = now + std::chrono::milliseconds(client.index % 1000);
  }

  void Tick(SimClient& client, Clock::time_point now) {
    if (client.phase == Phase::Matching) {
      // The second of a pair asks only once the first has its room, so there is always one to find.
      bool partnerHasRoom = client.index % 2 == 0 || PartnerOf(client).phase == Phase::InRoom;
      // Holds back only those who want a random room; creators and clients with a room name ask
      // straight away.
      if (!client.create && client.room.empty() && !partnerHasRoom) return;
      if (!client.room.empty()) {
        Send(client, wire::JoinRoom{client.room});
      } else if (client.create) {
        Send(client, wire::CreateRoom{2, true, true});
      } else {
        Send(client, wire::JoinRandom{});
      }
      client.phase = Phase::Waiting;  // waits for the answer
      return;
    }
    if (client.phase != Phase::InRoom || !client.partnered || !sending_) return;
    auto streamPeriod = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1 / settings_.streamHz));
    auto callPeriod = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1 / settings_.callHz));
    if (now >= client.nextStream) {
      Send(client, wire::Stream{client.view, {Stamp(now), wire::Vector3{0, 0, 1}, wire::Vector3{float(client.index), 0, 3}}});
      // Adding to the due time, not to now, keeps the average rate: with a 33 ms period, a stream
      // due at 100 and sent at 110 is next due at 133.
      client.nextStream += streamPeriod;
      if (client.nextStream < now) client.nextStream = now + streamPeriod;  // a late loop does not make a burst
      ++totals_.streamsSent;
    }
    if (now >= client.nextCall) {
      Send(client, wire::Call{client.view, "NeedDamage", {Stamp(now)}});
      // Calls that fall behind are made up one per tick, unlike streams.
      client.nextCall += callPeriod;
      ++totals_.callsSent;
    }
  }

  // Valid only for odd indices, whose even partner was added just before them. Both belong to this
  // thread, so reading the partner's phase needs no lock.
  SimClient& PartnerOf(SimClient& client) {
    // Pairs share a shard and sit next to each other in it.
    return *(&client - 1);
  }

  // The counter is a field of totals_ chosen by the caller. Updates that do not start with an
  // integer are counted but give no latency.
  void Received(const wire::Values& values, Clock::time_point now, std::uint64_t& counter) {
    ++counter;
    if (auto* stamp = values.empty() ? nullptr : std::get_if<std::int32_t>(&values.front()))
      if (measuring_) totals_.latencyMicros.push_back(MicrosSince(*stamp, now));
  }

  // Refers to the LoadSwarm's own settings, which are declared before the shards and so outlive
  // them.
  const SwarmSettings& settings_;
  ENetHost* host_ = nullptr;
  std::vector<SimClient> clients_;
  std::thread thread_;
  std::atomic<bool> running_{false};
  std::atomic<bool> measureFrom_{false};
  std::atomic<bool> sending_{true};
  bool measuring_ = false;
  std::atomic<int> ready_{0};
  SwarmTotals totals_;
};

// Pairs are dealt out in turn: five clients on two threads give shard 0 the clients 0, 1 and 4,
// and shard 1 the clients 2 and 3. An odd last client has no partner. At least one thread is
// needed, as the count is a divisor.
LoadSwarm::LoadSwarm(SwarmSettings settings) : settings_(std::move(settings)) {
  enet_initialize();
  // Each pair of clients shares a shard, and sits side by side in it.
  std::vector<std::vector<int>> indices(static_cast<std::size_t>(settings_.threads));
  for (int pair = 0; pair * 2 < settings_.clients; ++pair)
    for (int member = 0; member < 2 && pair * 2 + member < settings_.clients; ++member)
      indices[static_cast<std::size_t>(pair % settings_.threads)].push_back(pair * 2 + member);
  for (auto& shard : indices) shards_.push_back(std::make_unique<Shard>(settings_, std::move(shard)));
}

// Defaulted here, where Shard is a complete type, as destroying the unique_ptrs requires.
LoadSwarm::~LoadSwarm() = default;

void LoadSwarm::Start() {
  for (auto& shard : shards_) shard->Start();
}

// Adds up counts that the shards may still be raising, so during setup the sum is a moment's
// reading.
int LoadSwarm::ready() const {
  int total = 0;
  for (const auto& shard : shards_) total += shard->ready();
  return total;
}

void LoadSwarm::StartMeasuring() {
  for (auto& shard : shards_) shard->StartMeasuring();
}

void LoadSwarm::StopSending() {
  for (auto& shard : shards_) shard->StopSending();
}

SwarmTotals LoadSwarm::Finish() {
  SwarmTotals sum;
  for (auto& shard : shards_) {
    shard->Stop();
    const SwarmTotals& part = shard->totals();
    sum.streamsSent += part.streamsSent;
    sum.callsSent += part.callsSent;
    sum.streamsReceived += part.streamsReceived;
    sum.callsReceived += part.callsReceived;
    sum.latencyMicros.insert(sum.latencyMicros.end(), part.latencyMicros.begin(), part.latencyMicros.end());
  }
  return sum;
}

}  // namespace grombolt::bench
