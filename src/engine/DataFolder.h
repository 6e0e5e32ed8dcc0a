#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace grombolt {

class DataFolderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The application's persistent-data folder: `--data DIR`, else $GROMBOLT_DATA, else
// $XDG_DATA_HOME/grombolt, else ~/.local/share/grombolt.
class DataFolder {
 public:
  static std::filesystem::path Resolve(const std::optional<std::string>& commandLineChoice);
  // Creates the folder when missing and checks that files can be written in it.
  static void Prepare(const std::filesystem::path& folder);
};

}  // namespace grombolt
