/*
 * Turns two GLSL sources into one linked program object. Compile builds each stage, vertex first,
 * and LinkGlProgram joins them; on a failure the driver's log goes into `why`, the objects made so
 * far are deleted and 0 comes back. It needs a current OpenGL context.
 */
#include "app/render/GlProgram.h"

#include <fmt/format.h>

namespace tv {
namespace {
GLuint Compile(GLenum type, const std::string& src, std::string& why) {
  const GLuint s = glCreateShader(type);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    why = fmt::format("shader does not compile: {}", log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

GLuint LinkGlProgram(const std::string& vertex, const std::string& fragment, std::string& why) {
  const GLuint v = Compile(GL_VERTEX_SHADER, vertex, why);
  if (!v) return 0;
  const GLuint f = Compile(GL_FRAGMENT_SHADER, fragment, why);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  const GLuint id = glCreateProgram();
  glAttachShader(id, v);
  glAttachShader(id, f);
  glLinkProgram(id);
  // An attached shader is only flagged here; GL frees it together with the program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(id, sizeof log, nullptr, log);
    why = fmt::format("shaders do not link: {}", log);
    glDeleteProgram(id);
    return 0;
  }
  return id;
}

}  // namespace tv
