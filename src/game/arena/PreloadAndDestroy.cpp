/*
 * Schedules its object's removal at start, kLifetime seconds ahead.
 */
#include "game/arena/PreloadAndDestroy.h"

namespace grombolt {

void PreloadAndDestroy::Start() { world().Destroy(object(), kLifetime); }

}  // namespace grombolt
