#include "media/render/MeshFiles.h"

#include <fstream>

#include "engine/ContentError.h"
#include "media/render/ObjFile.h"

namespace grombolt {

std::filesystem::path& MeshFiles::Folder() {
  static std::filesystem::path folder;
  return folder;
}

std::map<std::string, MeshData>& MeshFiles::Cache() {
  static std::map<std::string, MeshData> cache;
  return cache;
}

void MeshFiles::SetContentFolder(std::filesystem::path folder) {
  if (folder != Folder()) Cache().clear();
  Folder() = std::move(folder);
}

bool MeshFiles::IsFileName(const std::string& mesh) { return mesh.ends_with(".obj"); }

const MeshData& MeshFiles::Load(const std::string& mesh) {
  auto found = Cache().find(mesh);
  if (found != Cache().end()) return found->second;
  std::filesystem::path file = Folder() / mesh;
  std::ifstream in(file);
  if (!in) throw FieldError("the mesh file " + file.string() + " cannot be read");
  return Cache().emplace(mesh, ObjFile::Parse(in, file.string())).first->second;
}

}  // namespace grombolt
