#pragma once

#include <epoxy/gl.h>

#include <string>

namespace grombolt {

// A linked vertex and fragment program. The sources are written for GLSL 3.30 and OpenGL ES 3.0
// alike; only the version line differs.
class GlShader {
 public:
  GlShader(const char* vertexSource, const char* fragmentSource);
  ~GlShader();
  GlShader(const GlShader&) = delete;
  GlShader& operator=(const GlShader&) = delete;

  void Use() const { glUseProgram(program_); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

 private:
  static GLuint Compile(GLenum type, const char* source);
  GLuint program_ = 0;
};

}  // namespace grombolt
