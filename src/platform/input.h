#pragma once

// What the game sees of input: keyboard axes and keys, mouse buttons and position, the touch list
// and the game controller.

#include "media/input/Gamepad.h"
#include "media/input/Input.h"
#include "media/input/Key.h"
#include "media/input/Touch.h"
