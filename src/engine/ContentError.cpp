/*
 * Builds the exception's one-line message from the parts, which are also kept separately.
 */
#include "engine/ContentError.h"

namespace grombolt {
namespace {

std::string Compose(const std::string& file, const std::string& objectPath, const std::string& field,
                    const std::string& problem) {
  std::string text = file;
  // An empty part is skipped with its separator: "a.json" with only field "speed" gives `a.json,
  // field "speed": ` and the problem.
  if (!objectPath.empty()) text += ": object \"" + objectPath + "\"";
  if (!field.empty()) text += ", field \"" + field + "\"";
  return text + ": " + problem;
}

}  // namespace

// The base is initialised first, so Compose reads the strings before they are moved from.
ContentError::ContentError(std::string file, std::string objectPath, std::string field, const std::string& problem)
    : std::runtime_error(Compose(file, objectPath, field, problem)),
      file_(std::move(file)),
      objectPath_(std::move(objectPath)),
      field_(std::move(field)),
      problem_(problem) {}

}  // namespace grombolt
