#pragma once

#include "game/battle/BaseTank.h"

namespace grombolt {

// A target tank that stands still and never fires: the tank body alone.
class TutorialTarget : public BaseTank {};

}  // namespace grombolt
