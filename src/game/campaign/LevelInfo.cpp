/*
 * Builds a level record that starts closed and without stars.
 */
#include "game/campaign/LevelInfo.h"

#include <utility>

namespace grombolt {

LevelInfo::LevelInfo(std::string name2) : name(std::move(name2)) {}

}  // namespace grombolt
