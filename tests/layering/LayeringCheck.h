#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace grombolt {

// The house rules of the source tree, read from its #include lines:
// - the folders stand in layers, engine < physics, media < platform < backends, net < game < app,
//   and a folder includes only its own layer's headers and those of the layers below it;
// - game code sees only platform/ headers, the game's own and the standard library's.
class LayeringCheck {
 public:
  // Reads every .h and .cpp below `sourceRoot` (the src folder) and returns one line for each
  // broken rule, naming the file, the line and what it includes; empty when the tree keeps them.
  static std::vector<std::string> Run(const std::filesystem::path& sourceRoot);
};

}  // namespace grombolt
