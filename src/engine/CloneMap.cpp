/*
 * Files each copy under its original's handle; adding the same original again replaces the earlier
 * copy.
 */
#include "engine/CloneMap.h"

#include "engine/Component.h"

namespace grombolt {

void CloneMap::Add(const Object& original, Object& copy) { objects_[Key(original.handle())] = &copy; }

void CloneMap::Add(const Component& original, Component& copy) { components_[Key(original.handle())] = &copy; }

}  // namespace grombolt
