/*
 * Sets the screen's target frame rate once, at start.
 */
#include "game/frontend/FPSManager.h"

#include "platform/render.h"

namespace grombolt {

void FPSManager::Start() { Screen::Of(world()).SetTargetFrameRate(kTargetFrameRate); }

}  // namespace grombolt
