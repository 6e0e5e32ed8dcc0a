#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>

namespace grombolt {

// Reads a content file as JSON; a missing or malformed file is a ContentError naming it.
class JsonFile {
 public:
  static nlohmann::json Read(const std::filesystem::path& file);
};

}  // namespace grombolt
