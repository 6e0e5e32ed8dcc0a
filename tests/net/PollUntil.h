#pragma once

#include <chrono>
#include <thread>

namespace grombolt::net::test {

// Pumps until `done`, or fails after `seconds`, a deadline no working case comes near. The pause
// between rounds only spares the processor: nothing depends on its length.
template <class Pump, class Done>
bool PollUntil(Pump&& pump, Done&& done, std::chrono::seconds seconds = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + seconds;
  while (std::chrono::steady_clock::now() < deadline) {
    pump();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return false;
}

}  // namespace grombolt::net::test
