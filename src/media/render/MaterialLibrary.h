#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/EngineSystem.h"
#include "media/render/Material.h"

namespace grombolt {

class World;

// The shared materials of a world, by name. Those described in content/materials.json start with
// their described look; any other name starts plain white.
class MaterialLibrary : public EngineSystem {
 public:
  // The world's library, or one kept for the process when the world has none.
  static MaterialLibrary& Of(const World& world);

  // Reads content/materials.json when it exists; bad content throws ContentError.
  void Load(const std::filesystem::path& contentFolder);
  Material& Shared(const std::string& name);
  // A copy for one renderer only, named "<name> (Instance)".
  std::unique_ptr<Material> Instance(const std::string& name);

 private:
  std::map<std::string, std::unique_ptr<Material>, std::less<>> materials_;
};

}  // namespace grombolt
