#pragma once

#include <filesystem>

namespace grombolt {

// Files that content names by path (templates, resources, meshes, sounds) lie inside their folder.
// A path that is absolute or resolves outside it is refused, so content cannot read other files.
class ContentPath {
 public:
  // `folder / name`; throws FieldError when `name` is empty, absolute or leads out of `folder`.
  static std::filesystem::path Inside(const std::filesystem::path& folder, const std::filesystem::path& name);
};

}  // namespace grombolt
