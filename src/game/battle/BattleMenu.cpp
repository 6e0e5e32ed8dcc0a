/*
 * Gives the shared co-op flag its storage and starts it false.
 */
#include "game/battle/BattleMenu.h"

namespace grombolt {

bool BattleMenu::isCoop = false;

}  // namespace grombolt
