#pragma once

#include <string>
#include <vector>

#include "game/arena/Gate.h"
#include "platform/engine.h"
#include "platform/physics.h"

namespace grombolt {

// A pressure plate on the floor: the player's tank driving onto it or a shot striking it opens
// its gates. Its plate sinks and changes colour at the first press and stays so, as the gates stay open.
class ButtonForGates : public Component {
 public:
  static constexpr float kPressDepth = 0.1f;

  static void Describe(ComponentKind& kind);

  std::vector<Ref<Gate>> gates;
  // The part drawn raised until the first press, and the material it shows once pressed; either
  // may be absent.
  Ref<Object> plate;
  std::string pressedMaterial;

  void TriggerBegin(Collider& other) override;
  void Press();

 private:
  void ShowPressed();

  bool pressed_ = false;
};

}  // namespace grombolt
