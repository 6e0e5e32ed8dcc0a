/*
 * Looks up the world's SoundFolders among its systems, by type.
 */
#include "media/audio/SoundFolders.h"

#include "engine/World.h"

namespace grombolt {

const SoundFolders* SoundFolders::Find(const World& world) { return world.FindSystem<SoundFolders>(); }

}  // namespace grombolt
