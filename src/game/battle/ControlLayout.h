#pragma once

#include <string>

#include "platform/engine.h"

namespace grombolt {

// On a touch platform, shows the one control layout the player chose in the settings and hides
// the others; for a left-handed player it mirrors the chosen layout left to right. An unknown
// choice gets the auto-aim layout, the default of a new player. On a desktop it hides them all.
class ControlLayout : public Component {
 public:
  static void Describe(ComponentKind& kind);

  Ref<Object> padTap;
  Ref<Object> twoPadsNeedShoot;
  Ref<Object> twoPadsAutoShoot;
  Ref<Object> padShootAutoAim;

  // Before any control starts, so that the hidden ones never hook into the pointer events.
  void Created() override;

  // Mirrors every widget below `layout` left to right (the tutorial's hints follow the controls).
  static void Mirror(Transform& layout);

 private:
  Object* LayoutFor(const std::string& typeControl) const;
};

}  // namespace grombolt
