#pragma once

#include "platform/engine.h"
#include "platform/ui.h"

namespace grombolt {

class AimAttack;

// Fires at the pressed point and has the auto-aim panel next to it hold the aim there a moment.
class AttackButton : public Component {
 public:
  void Start() override;
  void OnPointerDown(const PointerEventData& data);

 private:
  Ref<AimAttack> aimAttack_;
};

}  // namespace grombolt
