#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "server/RoomServer.h"

namespace grombolt::test {

// A room server of the test's own, on a free loopback port, so that parallel runs never meet.
inline void StartLoopbackRoomServer(std::unique_ptr<rooms::RoomServer>& server) {
  rooms::ServerSettings settings;
  settings.bind = "127.0.0.1";
  settings.port = 0;
  settings.name = "test";
  server = std::make_unique<rooms::RoomServer>(settings);
  std::string error;
  ASSERT_TRUE(server->Start(error)) << error;
}

// Network events take real time: `step` runs until `done` holds (true) or ten real seconds have
// passed (false).
inline bool StepUntilInRealTime(const std::function<bool()>& done, const std::function<void()>& step) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    step();
  }
  return true;
}

}  // namespace grombolt::test
