/*
 * Waits on the title, then loads the main menu; the timer and the described method both go through
 * OpenMainMenu.
 */
#include "game/frontend/Splash.h"

#include "game/frontend/LoadingScreenManager.h"
#include "platform/schema.h"

namespace grombolt {

void Splash::Describe(ComponentKind& kind) { kind.Method("OpenMainMenu", &Splash::OpenMainMenu); }

void Splash::Start() { Schedule("OpenMainMenu", kDelay, [this] { OpenMainMenu(); }); }

void Splash::OpenMainMenu() { LoadingScreenManager::LoadScene(world(), "MainMenu", Color::white()); }

}  // namespace grombolt
