#pragma once

// What the game sees of the device's network: whether it is reachable at all.

#include "engine/Network.h"
