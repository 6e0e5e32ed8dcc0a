#include "game/frontend/MainMenu.h"

namespace grombolt {

std::function<void()> MainMenu::refreshCounts;
MainMenu::Panels MainMenu::currentPanel = MainMenu::Panels::MainMenu;

}  // namespace grombolt
