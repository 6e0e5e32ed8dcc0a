#pragma once

// The load generator's simulated clients: many ENet peers spread over a few hosts, each host on a
// thread of its own. In room mode each client says Hello, finds a room of two (following
// redirects), makes one view, then streams it 30 times a second and sends one call a second; in
// echo mode it sends the same packets straight away to a server that only passes them on.
// Every update carries its send time, so the receiver measures the relay's latency.

#include <enet/enet.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace grombolt::bench {

struct SwarmSettings {
  std::string host = "127.0.0.1";
  std::vector<std::uint16_t> ports;  // room mode: the first; echo mode: client k goes to ports[k / 2 % size]
  int clients = 1000;
  int threads = 4;
  bool echo = false;
  double streamHz = 30;
  double callHz = 1;
};

struct SwarmTotals {
  std::uint64_t streamsSent = 0, callsSent = 0, streamsReceived = 0, callsReceived = 0;
  std::vector<std::uint32_t> latencyMicros;
};

class LoadSwarm {
 public:
  explicit LoadSwarm(SwarmSettings settings);
  ~LoadSwarm();
  LoadSwarm(const LoadSwarm&) = delete;
  LoadSwarm& operator=(const LoadSwarm&) = delete;

  void Start();
  // Clients in a room of two with their partner (room mode), or connected (echo mode).
  int ready() const;
  // Counting starts afresh: what came before (setting up) is not measured.
  void StartMeasuring();
  // What is on its way still arrives and is counted.
  void StopSending();
  // Stops every thread and adds up what was counted.
  SwarmTotals Finish();

 private:
  class Shard;
  SwarmSettings settings_;
  std::vector<std::unique_ptr<Shard>> shards_;
};

}  // namespace grombolt::bench
