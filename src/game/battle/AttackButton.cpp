/*
 * Sends each press to two places: the auto-aim panel, which pauses its following, and the hero,
 * which fires at the pressed point. Either may be absent without stopping the other.
 */
#include "game/battle/AttackButton.h"

#include "game/battle/AimAttack.h"
#include "game/battle/ControlEvents.h"
#include "game/battle/GameManager.h"
#include "game/battle/HeroTank.h"

namespace grombolt {

void AttackButton::Start() {
  // Searched from the parent, since the panel is not below the button.
  if (Transform* parent = transform().parent()) aimAttack_ = parent->object().GetComponentInChildren<AimAttack>();
  ControlEvents::Add(*this, PointerEventType::PointerDown, &AttackButton::OnPointerDown);
}

void AttackButton::OnPointerDown(const PointerEventData& data) {
  if (AimAttack* aim = aimAttack_.get()) aim->StartAimDelay(data.position);
  if (HeroTank* hero = GameManager::hero.get()) hero->CalculateAngleTower(data.position, true);
}

}  // namespace grombolt
