/*
 * Turns a mesh name into parsed geometry, reading each file through ObjFile on first request and
 * answering later ones from the cache.
 */
#include "media/render/MeshFiles.h"

#include <fstream>

#include "engine/ContentError.h"
#include "engine/ContentPath.h"
#include "engine/World.h"
#include "media/render/ObjFile.h"

namespace grombolt {

MeshFiles& MeshFiles::Of(const World& world) {
  auto* files = world.FindSystem<MeshFiles>();
  if (!files) throw FieldError("mesh files cannot be read without the media systems");
  return *files;
}

bool MeshFiles::IsFileName(const std::string& mesh) { return mesh.ends_with(".obj"); }

const MeshData& MeshFiles::Load(const std::string& mesh) {
  auto found = cache_.find(mesh);
  if (found != cache_.end()) return found->second;
  std::filesystem::path file = ContentPath::Inside(folder_, mesh);
  std::ifstream in(file);
  if (!in) throw FieldError("the mesh file " + file.string() + " cannot be read");
  // Parsing comes before the insertion, so a file that throws leaves no entry behind. Map entries
  // stay put as others are added, which keeps returned references valid.
  return cache_.emplace(mesh, ObjFile::Parse(in, file.string())).first->second;
}

}  // namespace grombolt
