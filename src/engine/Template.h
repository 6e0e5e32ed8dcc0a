#pragma once

#include <string>

#include "engine/Object.h"
#include "engine/Ref.h"

namespace grombolt {

// A ready-made object tree loaded from content ("prefab"); spawning copies it.
class Template {
 public:
  Template() = default;
  Template(Object& root, std::string path) : root_(&root), path_(std::move(path)) {}

  Object* root() const { return root_.get(); }
  const std::string& path() const { return path_; }
  explicit operator bool() const { return root_.get() != nullptr; }
  bool operator==(const Template& other) const { return root_ == other.root_; }

 private:
  Ref<Object> root_;
  std::string path_;
};

}  // namespace grombolt
