#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "media/render/MeshData.h"

namespace grombolt {

// Mesh files under the content folder ("meshes/Rock.obj"), read once and kept. They are read when
// content names them, so a bad file fails the load of the scene that uses it.
class MeshFiles {
 public:
  static void SetContentFolder(std::filesystem::path folder);
  static bool IsFileName(const std::string& mesh);
  // Throws FieldError naming the file (and the line) when it is missing or bad.
  static const MeshData& Load(const std::string& mesh);

 private:
  static std::filesystem::path& Folder();
  static std::map<std::string, MeshData>& Cache();
};

}  // namespace grombolt
