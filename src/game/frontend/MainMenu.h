#pragma once

#include <functional>

#include "platform/engine.h"

namespace grombolt {

// The hub of the game: which of its panels shows on arrival, the way to play, co-op, the
// resources and the sound and music switches.
class MainMenu : public Component {
 public:
  enum class Panels : int { MainMenu = 0, Coop = 1, Joining = 2, SecondTutorial = 3, NoInternet = 4 };

  // The live menu's RefreshCounts while a main menu exists, empty otherwise.
  static std::function<void()> refreshCounts;
  // The panel to show the next time the menu opens.
  static Panels currentPanel;
};

}  // namespace grombolt
