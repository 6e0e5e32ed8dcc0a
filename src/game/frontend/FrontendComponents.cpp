/*
 * Ties the frontend component classes to the names the registry knows them by. One call registers
 * them all, and the order carries no dependency visible between the entries.
 */
#include "game/frontend/FrontendComponents.h"

#include "game/frontend/FPSManager.h"
#include "game/frontend/LevelCell.h"
#include "game/frontend/LoadingScreenManager.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/NumberLevel.h"
#include "game/frontend/QuitOnEscapeOrBack.h"
#include "game/frontend/ScriptMute.h"
#include "game/frontend/SelectLevel.h"
#include "game/frontend/SelectWorld.h"
#include "game/frontend/Settings.h"
#include "game/frontend/SoundManager.h"
#include "game/frontend/Splash.h"
#include "game/frontend/SplashScene.h"
#include "platform/schema.h"

namespace grombolt {

// Each name is a literal, not derived from the type, so renaming a class leaves its registered
// name as it was. A new frontend component needs both its include above and a line here.
void RegisterFrontendComponents(ComponentRegistry& registry) {
  registry.Register<FPSManager>("FPSManager");
  registry.Register<LoadingScreenManager>("LoadingScreenManager");
  registry.Register<MainMenu>("MainMenu");
  registry.Register<QuitOnEscapeOrBack>("QuitOnEscapeOrBack");
  registry.Register<ScriptMute>("ScriptMute");
  registry.Register<Settings>("Settings");
  registry.Register<SoundManager>("SoundManager");
  registry.Register<Splash>("Splash");
  registry.Register<SplashScene>("SplashScene");
  // World and level selection, and the level title.
  registry.Register<SelectWorld>("SelectWorld");
  registry.Register<LevelCell>("LevelCell");
  registry.Register<SelectLevel>("SelectLevel");
  registry.Register<NumberLevel>("NumberLevel");
}

}  // namespace grombolt
