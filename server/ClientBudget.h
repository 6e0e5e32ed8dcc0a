#pragma once

// How much one client may send, and how often it may be refused, before the server cuts it off.

#include <chrono>
#include <cstddef>
#include <deque>

namespace grombolt::rooms {

struct BudgetLimits {
  // Streams included: a master streams every enemy it owns 30 times a second, so a fair client may
  // send a few hundred messages a second in a busy arena.
  double messagesPerSecond = 600;  // sustained
  double burst = 1200;
  std::size_t refusals = 20;  // this many refused messages ...
  std::chrono::milliseconds refusalWindow{10'000};  // ... within this long
};

class ClientBudget {
 public:
  using Clock = std::chrono::steady_clock;
  explicit ClientBudget(BudgetLimits limits = {}, Clock::time_point now = Clock::now());

  // False once the client sends faster than the bucket refills.
  bool Spend(Clock::time_point now);
  // False once the client has been refused too often lately.
  bool Refused(Clock::time_point now);

 private:
  BudgetLimits limits_;
  double tokens_;
  Clock::time_point refilled_;
  std::deque<Clock::time_point> refusals_;
};

}  // namespace grombolt::rooms
