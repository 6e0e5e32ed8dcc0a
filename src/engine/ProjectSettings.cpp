/*
 * Turns the JSON of a project file into a checked settings object and answers lookups on it by
 * name. Load and Parse differ only in where the JSON comes from; both end in FromDocument, which
 * starts from the defaults and lays the document's values over them. A value that fails a check
 * throws a ContentError naming the file and key, so no half-read settings are returned.
 */
#include "engine/ProjectSettings.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/ContentError.h"
#include "engine/JsonFile.h"

namespace grombolt {
namespace {

using nlohmann::json;

// A missing key gives an empty list, so leaving it out equals writing [].
std::vector<std::string> ReadNames(const json& document, const char* key, const std::string& file) {
  if (!document.contains(key)) return {};
  const json& list = document.at(key);
  if (!list.is_array() || !std::all_of(list.begin(), list.end(), [](const json& n) { return n.is_string(); })) {
    throw ContentError(file, "", key, "expected a list of names");
  }
  return list.get<std::vector<std::string>>();
}

// The fallback serves only a missing key; a zero or negative value in the file throws, so neither
// step can be set to 0 there.
float ReadSeconds(const json& document, const char* key, float fallback, const std::string& file) {
  if (!document.contains(key)) return fallback;
  const json& value = document.at(key);
  if (!value.is_number() || value.get<float>() <= 0) throw ContentError(file, "", key, "expected a positive number");
  return value.get<float>();
}

}  // namespace

ProjectSettings::ProjectSettings() : tags_{"Untagged"} {
  layers_[0] = "Default";
  collides_.fill(LayerMask::Everything());
}

const ProjectSettings& ProjectSettings::Defaults() {
  static const ProjectSettings defaults;
  return defaults;
}

ProjectSettings ProjectSettings::Load(const std::filesystem::path& file) {
  return FromDocument(JsonFile::Read(file), file.string());
}

ProjectSettings ProjectSettings::Parse(std::string_view text, const std::string& file) {
  return FromDocument(JsonFile::Parse(text, file), file);
}

// Layers are read before the ignored pairs, because the pairs look their names up in `settings`.
template <class Document>
ProjectSettings ProjectSettings::FromDocument(const Document& document, const std::string& file) {
  if (!document.is_object()) throw ContentError(file, "", "", "the project file must hold an object");
  static const std::set<std::string> known{"tags", "layers", "ignoredLayerPairs", "scenes", "fixedStep",
                                           "maximumDeltaTime", "qualityLevels"};
  // Without this check a misspelt key would be silently skipped and its default kept.
  for (const auto& [key, value] : document.items()) {
    if (!known.count(key)) throw ContentError(file, "", key, "unknown project setting");
  }
  ProjectSettings settings;
  for (auto& tag : ReadNames(document, "tags", file)) {
    // "Untagged" is already there, so a file may list it, or repeat a tag, and still get one
    // entry.
    if (!settings.HasTag(tag)) settings.AddTag(std::move(tag));
  }
  auto layers = ReadNames(document, "layers", file);
  if (layers.size() > kLayerCount) throw ContentError(file, "", "layers", "there are only 32 layers");
  for (std::size_t i = 0; i < layers.size(); ++i) {
    // Empty names may repeat, as they mark unnamed slots. Finding i itself means "Default" is
    // being written again at 0; another index is an earlier slot: for ["A", "B", "A"], i = 2 finds
    // 0 and throws.
    if (!layers[i].empty() && settings.LayerIndex(layers[i]) >= 0 && settings.LayerIndex(layers[i]) != static_cast<int>(i)) {
      throw ContentError(file, "", "layers", "the layer \"" + layers[i] + "\" is named twice");
    }
    settings.SetLayer(static_cast<int>(i), layers[i]);
  }
  if (document.contains("ignoredLayerPairs")) {
    for (const json& pair : document.at("ignoredLayerPairs")) {
      auto names = pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string()
                       ? pair.get<std::vector<std::string>>()
                       : std::vector<std::string>{};
      if (names.empty()) throw ContentError(file, "", "ignoredLayerPairs", "expected pairs of layer names");
      int a = settings.LayerIndex(names[0]);
      int b = settings.LayerIndex(names[1]);
      if (a < 0 || b < 0) {
        throw ContentError(file, "", "ignoredLayerPairs", "unknown layer \"" + names[a < 0 ? 0 : 1] + "\"");
      }
      settings.SetLayersCollide(a, b, false);
    }
  }
  for (auto& scene : ReadNames(document, "scenes", file)) settings.AddBuildScene(std::move(scene));
  settings.fixedStep_ = ReadSeconds(document, "fixedStep", 0.02f, file);
  settings.maximumDeltaTime_ = ReadSeconds(document, "maximumDeltaTime", 1.0f / 3, file);
  return settings;
}

bool ProjectSettings::HasTag(std::string_view tag) const {
  return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

int ProjectSettings::LayerIndex(std::string_view name) const {
  // Unnamed layers are stored as empty strings, so without this test an empty name would match the
  // first of them.
  if (name.empty()) return -1;
  auto found = std::find(layers_.begin(), layers_.end(), name);
  return found == layers_.end() ? -1 : static_cast<int>(found - layers_.begin());
}

// Both masks change, which keeps the relation symmetric: for layers 3 and 5 with false, bit 5
// leaves mask 3 and bit 3 leaves mask 5.
void ProjectSettings::SetLayersCollide(int a, int b, bool collide) {
  auto set = [collide](LayerMask& mask, int layer) {
    mask.bits = collide ? (mask.bits | (1u << layer)) : (mask.bits & ~(1u << layer));
  };
  set(collides_.at(static_cast<std::size_t>(a)), b);
  set(collides_.at(static_cast<std::size_t>(b)), a);
}

int ProjectSettings::BuildIndex(std::string_view scene) const {
  auto found = std::find(buildScenes_.begin(), buildScenes_.end(), scene);
  return found == buildScenes_.end() ? -1 : static_cast<int>(found - buildScenes_.begin());
}

}  // namespace grombolt
