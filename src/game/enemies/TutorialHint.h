#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"

namespace grombolt {

class Text;

// A tutorial hint that speaks to the player's device: its caption says how to use the touch
// controls on a phone and the keys and mouse on a desktop, where the parts that point at the
// on-screen controls (which a desktop does not show) are hidden. For a left-handed player, whose
// controls are mirrored, what lies below the hint is mirrored too.
class TutorialHint : public Component {
 public:
  static void Describe(ComponentKind& kind);

  Ref<Text> caption;
  std::string touchText;
  std::string desktopText;
  std::vector<Ref<Object>> touchOnly;

  // At start rather than creation: the settings that tell the device are created with the scene.
  void Start() override;
};

}  // namespace grombolt
