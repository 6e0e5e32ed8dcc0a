/*
 * Builds a closed world without levels from the name given.
 */
#include "game/campaign/WorldInfo.h"

#include <utility>

namespace grombolt {

WorldInfo::WorldInfo(std::string name2) : name(std::move(name2)) {}

}  // namespace grombolt
