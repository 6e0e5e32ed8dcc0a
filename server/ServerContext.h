#pragma once

// What the worker threads of one server share.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "server/Matchmaker.h"
#include "server/ServerLog.h"

namespace grombolt::rooms {

class Directory;

struct ServerContext {
  std::string name;
  std::size_t maxClients = 0;
  std::vector<std::uint16_t> ports;  // of each worker's host, fixed before the workers start
  ServerLog log;
  Matchmaker matchmaker;
  Directory* directory = nullptr;  // null without one
  std::atomic<std::size_t> welcomed{0};

  explicit ServerContext(int workers) : matchmaker(workers) {}
};

}  // namespace grombolt::rooms
