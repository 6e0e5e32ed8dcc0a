#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/LayerMask.h"

namespace grombolt {

// The project-wide settings of content/project.json: tags, the 32 named layers and which of them
// touch, the build list of scenes and the physics step.
class ProjectSettings {
 public:
  static constexpr int kLayerCount = 32;

  static ProjectSettings Load(const std::filesystem::path& file);
  // `text` is what a project file holds; `file` names it in errors.
  static ProjectSettings Parse(std::string_view text, const std::string& file);
  // "Untagged" and the layer "Default" only; every layer touches every other.
  static const ProjectSettings& Defaults();

  bool HasTag(std::string_view tag) const;
  const std::vector<std::string>& tags() const { return tags_; }
  // -1 for a name that is not a layer.
  int LayerIndex(std::string_view name) const;
  const std::string& LayerName(int layer) const { return layers_.at(static_cast<std::size_t>(layer)); }
  bool LayersCollide(int a, int b) const { return collides_.at(static_cast<std::size_t>(a)).Contains(b); }
  // The layers that `layer` touches.
  LayerMask CollisionMask(int layer) const { return collides_.at(static_cast<std::size_t>(layer)); }
  const std::vector<std::string>& buildScenes() const { return buildScenes_; }
  // -1 for a scene that is not in the build list.
  int BuildIndex(std::string_view scene) const;
  float fixedStep() const { return fixedStep_; }
  float maximumDeltaTime() const { return maximumDeltaTime_; }

  void AddTag(std::string tag) { tags_.push_back(std::move(tag)); }
  void SetLayer(int layer, std::string name) { layers_.at(static_cast<std::size_t>(layer)) = std::move(name); }
  void SetLayersCollide(int a, int b, bool collide);
  void AddBuildScene(std::string scene) { buildScenes_.push_back(std::move(scene)); }

 private:
  ProjectSettings();
  // Document is the JSON value type: a template, defined where it is used, so that this header
  // (which every component sees through World) needs no JSON library.
  template <class Document>
  static ProjectSettings FromDocument(const Document& document, const std::string& file);

  std::vector<std::string> tags_;
  std::array<std::string, kLayerCount> layers_;
  std::array<LayerMask, kLayerCount> collides_;
  std::vector<std::string> buildScenes_;
  float fixedStep_ = 0.02f;
  float maximumDeltaTime_ = 1.0f / 3;
};

}  // namespace grombolt
