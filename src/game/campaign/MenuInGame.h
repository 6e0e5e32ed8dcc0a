#pragma once

#include "game/battle/BattleMenu.h"
#include "platform/engine.h"

namespace grombolt {

// The overlay on top of every battle: the top bar, the pause panel and the screens that end a
// battle. It lives in the scene "MenuInGame", loaded beside each battle.
class MenuInGame : public Component, public BattleMenu {};

}  // namespace grombolt
