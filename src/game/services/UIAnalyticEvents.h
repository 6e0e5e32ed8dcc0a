#pragma once

#include <string>

#include "platform/engine.h"

namespace grombolt {

// Hooks that buttons and reward callbacks call to mark where a reward came from. They send nothing.
class UIAnalyticEvents : public Component {
 public:
  // The origin of the reward being watched for (for example "GameOverPanel").
  static std::string whereIt;

  static void Describe(ComponentKind& kind);
  static void CompleteRewarded(const std::string& value) { (void)value; }

  void Click(std::string value) { (void)value; }
  void ClickFrom(std::string value) { whereIt = std::move(value); }
};

}  // namespace grombolt
