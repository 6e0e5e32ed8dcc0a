#pragma once

#include <cstdint>
#include <string>

namespace grombolt {

// One loaded scene: its objects point at it. Owned by the SceneManager.
class SceneInstance {
 public:
  SceneInstance(std::string name, int buildIndex, std::uint64_t id)
      : name_(std::move(name)), buildIndex_(buildIndex), id_(id) {}

  const std::string& name() const { return name_; }
  // -1 for scenes outside the build list (the start-up scene, the keep-across-loads set).
  int buildIndex() const { return buildIndex_; }
  // Distinguishes two loads of the same scene.
  std::uint64_t id() const { return id_; }
  bool isLoaded() const { return loaded_; }
  void MarkUnloaded() { loaded_ = false; }

 private:
  std::string name_;
  int buildIndex_;
  std::uint64_t id_;
  bool loaded_ = true;
};

}  // namespace grombolt
