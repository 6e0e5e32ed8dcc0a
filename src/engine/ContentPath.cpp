#include "engine/ContentPath.h"

#include <algorithm>

#include "engine/ContentError.h"

namespace grombolt {
namespace {

bool LeadsOut(const std::filesystem::path& folder, const std::filesystem::path& name) {
  std::error_code error;
  std::filesystem::path base = std::filesystem::weakly_canonical(folder, error);
  if (error) return true;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(base / name, error);
  if (error) return true;
  auto [inBase, inResolved] = std::mismatch(base.begin(), base.end(), resolved.begin(), resolved.end());
  // The walk runs off the end of `base` on a trailing empty part when `base` ends with a separator.
  return inBase != base.end() && !inBase->empty();
}

}  // namespace

std::filesystem::path ContentPath::Inside(const std::filesystem::path& folder, const std::filesystem::path& name) {
  if (name.empty() || name.has_root_path() || LeadsOut(folder, name)) {
    throw FieldError("the path \"" + name.string() + "\" must name a file inside " + folder.string());
  }
  return folder / name;
}

}  // namespace grombolt
