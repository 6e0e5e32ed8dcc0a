#include "game/campaign/CampaignComponents.h"

#include "game/campaign/LevelProgressManager.h"
#include "game/campaign/MenuInGame.h"
#include "game/campaign/OthersManager.h"
#include "game/campaign/SaveLoad.h"
#include "platform/engine.h"
#include "platform/schema.h"

namespace grombolt {

void RegisterCampaignComponents(ComponentRegistry& registry) {
  // ResetData has no caller in the game itself; a scene's control may be bound to it.
  registry.Register<LevelProgressManager>("LevelProgressManager").Method("ResetData", &LevelProgressManager::ResetData);
  registry.Register<OthersManager>("OthersManager").Method("ResetData", &OthersManager::ResetData);
  registry.Register<SaveLoad>("SaveLoad");
  registry.Register<MenuInGame>("MenuInGame");
}

}  // namespace grombolt
