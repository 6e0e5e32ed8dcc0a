#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace grombolt {

class World;

// Compiles level sources into scene files against one content folder, whose templates every name
// in a source is checked against (and loaded once for all the levels compiled). The templates load
// as the game loads them, so the sounds they name must be in `soundFolder`.
class LevelCompiler {
 public:
  LevelCompiler(const std::filesystem::path& contentFolder, const std::filesystem::path& soundFolder);
  ~LevelCompiler();

  // The scene of a source; `file` names it in errors and `levelFolder` holds the files it
  // includes. Throws LevelError.
  nlohmann::json Compile(std::string_view text, const std::string& file, const std::filesystem::path& levelFolder);
  // Reads `source` and writes its scene as `outputFolder`/<name>.json, atomically, so that a
  // failed build leaves no half-written scene. Throws LevelError, ContentError for a source that cannot
  // be read or FileWriteError for a scene that cannot be written.
  std::filesystem::path CompileFile(const std::filesystem::path& source, const std::filesystem::path& outputFolder);

 private:
  std::unique_ptr<World> world_;
};

}  // namespace grombolt
