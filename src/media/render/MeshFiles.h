#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "engine/EngineSystem.h"
#include "media/render/MeshData.h"

namespace grombolt {

class World;

// A world's mesh files under its content folder ("meshes/Rock.obj"), read once and kept. They are
// read when content names them, so a bad file fails the load of the scene that uses it.
class MeshFiles : public EngineSystem {
 public:
  explicit MeshFiles(std::filesystem::path contentFolder) : folder_(std::move(contentFolder)) {}

  // Throws FieldError when the world has no media systems to read meshes with.
  static MeshFiles& Of(const World& world);
  static bool IsFileName(const std::string& mesh);
  // Throws FieldError naming the file (and the line) when it is missing or bad, or when the name
  // leads out of the content folder.
  const MeshData& Load(const std::string& mesh);

 private:
  std::filesystem::path folder_;
  std::map<std::string, MeshData> cache_;
};

}  // namespace grombolt
