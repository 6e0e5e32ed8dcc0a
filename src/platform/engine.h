#pragma once

// What the game sees of its engine: objects and components, templates, time, routines and
// scheduled calls, real-time timers, chance, stored settings, atomic and background file writes
// and the debug log.
// Headers see only this; a component's schema (platform/schema.h) and scene loading
// (platform/scenes.h) are included by the .cpp files that need them, so that no game header pulls
// in the JSON library.

#include "engine/AsyncOperation.h"
#include "engine/AtomicFile.h"
#include "engine/BackgroundFileWriter.h"
#include "engine/Component.h"
#include "engine/EnumNames.h"
#include "engine/LayerMask.h"
#include "engine/LoadPriority.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/RealTimer.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/SceneInstance.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/math/Color.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace grombolt {

// Declared by each component kind as `static void Describe(ComponentKind& kind);`.
class ComponentKind;
class ComponentRegistry;

}  // namespace grombolt
