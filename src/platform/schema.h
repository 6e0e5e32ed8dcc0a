#pragma once

// What a component kind's schema is made of: its fields and callable methods (ComponentKind), how
// the engine's and media's value types are read from content, and the registry the kinds are
// entered in. Included by the .cpp files that describe or register kinds, never by a game header:
// it brings in the JSON library.

#include "engine/ComponentKind.h"
#include "engine/ComponentRegistry.h"
#include "media/animation/AnimationFields.h"
#include "media/audio/AudioFields.h"
#include "media/ui/UiFields.h"
