#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace grombolt {

// The top-level object of a compiled scene with `name`; a test failure (and null) when it has none.
inline const nlohmann::json& Named(const nlohmann::json& scene, const std::string& name) {
  for (const nlohmann::json& object : scene.at("objects")) {
    if (object.value("name", "") == name) return object;
  }
  static const nlohmann::json kNone;
  ADD_FAILURE() << "no object \"" << name << "\"";
  return kNone;
}

}  // namespace grombolt
