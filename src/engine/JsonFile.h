#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace grombolt {

// Reads a content file as JSON; a missing or malformed file is a ContentError naming it.
class JsonFile {
 public:
  static nlohmann::json Read(const std::filesystem::path& file);
  // The same for content already in memory; `name` stands for the file in errors.
  static nlohmann::json Parse(std::string_view text, const std::string& name);
};

}  // namespace grombolt
