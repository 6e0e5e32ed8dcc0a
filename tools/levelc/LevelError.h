#pragma once

#include <stdexcept>
#include <string>

namespace grombolt {

// Where in a level source something was written: 1-based line and column.
struct SourceSpot {
  int line = 0;
  int column = 0;
};

// A fault in a level source, named as compilers name them: "Proving.level:12:7: unknown cell 'Q'".
class LevelError : public std::runtime_error {
 public:
  LevelError(const std::string& file, SourceSpot spot, const std::string& problem)
      : std::runtime_error(file + ":" + std::to_string(spot.line) + ":" + std::to_string(spot.column) + ": " + problem),
        spot_(spot),
        problem_(problem) {}

  SourceSpot spot() const { return spot_; }
  const std::string& problem() const { return problem_; }

 private:
  SourceSpot spot_;
  std::string problem_;
};

}  // namespace grombolt
