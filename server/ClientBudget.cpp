/*
 * Limits a client with a token bucket for its messages and a sliding window for its refusals, both
 * run by the caller's `now`.
 */
#include "server/ClientBudget.h"

#include <algorithm>

namespace grombolt::rooms {

ClientBudget::ClientBudget(BudgetLimits limits, Clock::time_point now)
    : limits_(limits), tokens_(limits.burst), refilled_(now) {}

bool ClientBudget::Spend(Clock::time_point now) {
  std::chrono::duration<double> elapsed = now - refilled_;
  refilled_ = now;
  // With the defaults, 10 s of silence would earn 6000 tokens but leaves 1200.
  tokens_ = std::min(limits_.burst, tokens_ + elapsed.count() * limits_.messagesPerSecond);
  if (tokens_ < 1) return false;
  tokens_ -= 1;
  return true;
}

bool ClientBudget::Refused(Clock::time_point now) {
  while (!refusals_.empty() && now - refusals_.front() >= limits_.refusalWindow) refusals_.pop_front();
  refusals_.push_back(now);
  return refusals_.size() < limits_.refusals;
}

}  // namespace grombolt::rooms
