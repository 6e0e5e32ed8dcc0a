#pragma once

// What the game sees of scene loading: loading and unloading scenes by name or build index, at
// once or in the background. Included by the .cpp files that change scenes.

#include "engine/SceneManager.h"
