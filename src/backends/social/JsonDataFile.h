#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

namespace grombolt {

// A JSON file of a service's own in the data folder, written atomically.
class JsonDataFile {
 public:
  // An empty path keeps nothing: reads find nothing, writes succeed.
  explicit JsonDataFile(std::filesystem::path path) : path_(std::move(path)) {}

  // The file's object; an empty object when there is no file. None, after logging the file and
  // the fault, when it cannot be read or is no JSON object: it is then kept aside as
  // "<name>.damaged" so that the next write starts afresh without losing it.
  std::optional<nlohmann::json> Read() const;
  // False, after logging, when it cannot be written.
  bool Write(const nlohmann::json& content) const;

  const std::filesystem::path& path() const { return path_; }

 private:
  void KeepAside(const std::string& fault) const;

  std::filesystem::path path_;
};

}  // namespace grombolt
