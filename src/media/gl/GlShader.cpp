/*
 * Builds a GL program from two source texts: each stage is compiled, both are linked, and the
 * stage objects are then given up. A stage that does not compile, or a program that does not link,
 * throws std::runtime_error with the driver's log.
 */
#include "media/gl/GlShader.h"

#include <stdexcept>
#include <vector>

namespace grombolt {
namespace {

constexpr const char* kVersion = "#version 330 core\n";

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The extra zeroed char keeps the text terminated even when the log's length is 0.
  std::vector<char> text(static_cast<std::size_t>(length) + 1);
  program ? glGetProgramInfoLog(object, length, nullptr, text.data())
          : glGetShaderInfoLog(object, length, nullptr, text.data());
  return text.data();
}

}  // namespace

GLuint GlShader::Compile(GLenum type, const char* source) {
  GLuint shader = glCreateShader(type);
  // GL joins the parts in order; GLSL wants the version line before any other code.
  const char* parts[] = {kVersion, source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) throw std::runtime_error("A shader does not compile: " + InfoLog(shader, false));
  return shader;
}

GlShader::GlShader(const char* vertexSource, const char* fragmentSource) {
  GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
  GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
  program_ = glCreateProgram();
  glAttachShader(program_, vertex);
  glAttachShader(program_, fragment);
  glLinkProgram(program_);
  // An attached shader is only marked here and lives until the program lets go of it.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) throw std::runtime_error("A shader program does not link: " + InfoLog(program_, true));
}

GlShader::~GlShader() { glDeleteProgram(program_); }

}  // namespace grombolt
