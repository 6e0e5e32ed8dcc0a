#pragma once

namespace grombolt {

// Shader sources shared by the renderer's passes; valid GLSL 3.30 and GLSL ES 3.00 bodies.
struct GlShaders {
  static const char* const kSceneVertex;
  static const char* const kSceneFragment;
  static const char* const kScreenVertex;
  static const char* const kScreenFragment;
};

}  // namespace grombolt
