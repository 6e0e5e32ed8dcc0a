/*
 * Keeps one shared material for each name and fills them from materials.json. Load checks the
 * settings of an entry, then reads those present into the material that Shared finds or creates,
 * so a material handed out earlier changes in place. Instance gives out separate copies that the
 * library does not keep.
 */
#include "media/render/MaterialLibrary.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/ContentError.h"
#include "engine/FieldCodec.h"
#include "engine/JsonFile.h"
#include "engine/World.h"

namespace grombolt {
namespace {

// FieldCodec needs a context to read with, though materials refer to no objects. Both resolving
// calls throw FieldError, which ReadMember turns into a ContentError with the file, material and
// field. It holds the project by reference, so the project must outlive it.
class NoTemplates : public ReadContext {
 public:
  explicit NoTemplates(const ProjectSettings& project) : project_(project) {}
  const ProjectSettings& project() const override { return project_; }
  Template ResolveTemplate(const std::string&, TemplateSource) override { throw FieldError("materials take no templates"); }
  void ResolveLater(const std::string&, std::function<void(Object&)>) override {
    throw FieldError("materials take no references");
  }

 private:
  const ProjectSettings& project_;
};

template <class T>
void ReadMember(const Json& entry, const char* field, T& out, ReadContext& context, const std::string& where,
                const std::string& name) {
  // A setting left out keeps the value the material already has.
  if (!entry.contains(field)) return;
  try {
    FieldCodec<T>::Read(entry.at(field), out, context);
  } catch (const FieldError& e) {
    throw ContentError(where, name, field, e.what());
  }
}

// A misspelt setting would otherwise leave the material plain without a word.
void MustBeKnownSettings(const Json& entry, const std::string& where, const std::string& name) {
  static constexpr std::array<std::string_view, 6> kKnown{"color", "texture", "textureScale", "textureOffset", "unlit",
                                                      "transparent"};
  if (!entry.is_object()) throw ContentError(where, name, "", "expected an object of material settings");
  for (const auto& [key, value] : entry.items()) {
    if (std::find(kKnown.begin(), kKnown.end(), key) == kKnown.end()) {
      throw ContentError(where, name, key, "no such material setting (color, texture, textureScale, textureOffset, unlit, transparent)");
    }
  }
}

}  // namespace

MaterialLibrary& MaterialLibrary::Of(const World& world) {
  if (auto* library = world.FindSystem<MaterialLibrary>()) return *library;
  // One fallback serves every world without a library, so a material changed through it changes
  // for all of them.
  static MaterialLibrary fallback;
  return fallback;
}

void MaterialLibrary::Load(const std::filesystem::path& contentFolder) {
  std::filesystem::path file = contentFolder / "materials.json";
  // The file is optional; without it nothing is loaded and no error is raised.
  if (!std::filesystem::exists(file)) return;
  Json document = JsonFile::Read(file);
  std::string where = file.string();
  if (!document.is_object()) throw ContentError(where, "", "", "expected an object of materials by name");
  ProjectSettings project = ProjectSettings::Defaults();
  NoTemplates context(project);
  // Entries are applied one at a time, so an error leaves the earlier ones loaded.
  for (const auto& [name, entry] : document.items()) {
    MustBeKnownSettings(entry, where, name);
    Material& material = Shared(name);
    ReadMember(entry, "color", material.color, context, where, name);
    ReadMember(entry, "texture", material.texture, context, where, name);
    ReadMember(entry, "textureScale", material.textureScale, context, where, name);
    ReadMember(entry, "textureOffset", material.textureOffset, context, where, name);
    ReadMember(entry, "unlit", material.unlit, context, where, name);
    ReadMember(entry, "transparent", material.transparent, context, where, name);
  }
}

// An unknown name is not an error: it gets a new material with default settings. Each material has
// its own allocation, so the reference stays good while others are added.
Material& MaterialLibrary::Shared(const std::string& name) {
  auto found = materials_.find(name);
  if (found != materials_.end()) return *found->second;
  auto material = std::make_unique<Material>();
  material->name = name;
  return *materials_.emplace(name, std::move(material)).first->second;
}

// Copies the shared material as it is now; later changes to either do not reach the other. "Stone"
// gives a copy named "Stone (Instance)", owned by the caller.
std::unique_ptr<Material> MaterialLibrary::Instance(const std::string& name) {
  auto copy = std::make_unique<Material>(Shared(name));
  copy->name = name + " (Instance)";
  return copy;
}

}  // namespace grombolt
