#pragma once

#include <filesystem>
#include <vector>

#include "engine/EngineSystem.h"

namespace grombolt {

class World;

// Where a world finds the sounds that content names, in order: the sounds made at build time,
// then content/sounds/. Set up once, when the media systems are installed.
class SoundFolders : public EngineSystem {
 public:
  explicit SoundFolders(std::vector<std::filesystem::path> folders) : folders_(std::move(folders)) {}

  // None when the world has no media systems.
  static const SoundFolders* Find(const World& world);
  const std::vector<std::filesystem::path>& folders() const { return folders_; }

 private:
  std::vector<std::filesystem::path> folders_;
};

}  // namespace grombolt
