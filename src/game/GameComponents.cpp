/*
 * Fills one registry by handing it to the battle subsystem first and the campaign subsystem
 * second.
 */
#include "game/GameComponents.h"

#include "game/battle/BattleComponents.h"
#include "game/campaign/CampaignComponents.h"
#include "platform/engine.h"

namespace grombolt {

void RegisterGameComponents(ComponentRegistry& registry) {
  RegisterBattleComponents(registry);
  RegisterCampaignComponents(registry);
}

}  // namespace grombolt
