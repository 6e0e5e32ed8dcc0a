/*
 * Leads from a level list back to the world selection or on into the campaign's current level;
 * without a LevelProgressManager, a click on a level does nothing.
 */
#include "game/frontend/SelectLevel.h"

#include "game/campaign/LevelProgressManager.h"
#include "game/frontend/LoadingScreenManager.h"
#include "platform/schema.h"

namespace grombolt {

void SelectLevel::Describe(ComponentKind& kind) {
  kind.Method("ClickBack", &SelectLevel::ClickBack).Method("OpenLevel", &SelectLevel::OpenLevel);
}

void SelectLevel::ClickBack() { LoadingScreenManager::LoadScene(world(), "SelectWorld", Color::black()); }

void SelectLevel::OpenLevel(int number) {
  (void)number;
  if (LevelProgressManager::instance) LevelProgressManager::instance->PlayCurrentlevel();
}

}  // namespace grombolt
