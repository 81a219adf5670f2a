/*
 * Turns a pair of GLSL sources into one linked GL program. Build passes each source through
 * ForThisContext and CompileStage, links the two shaders, and stores the result in program_ only
 * once linking has succeeded. UniformLocation and Use then work from that one stored name, where 0
 * stands for nothing built.
 */
#include "platform/rendering/gl/GlProgram.h"

#include "platform/rendering/gl/GlApi.h"

#include <string_view>
#include <vector>

#include "platform/core/Log.h"

namespace engine {

namespace {

std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed char, so text.data() is a valid empty string even when the driver reports
  // no log.
  std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
  glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
  return text.data();
}

#ifdef __EMSCRIPTEN__
// WebGL 2 speaks GLSL ES 3.00. The shaders are written once, for GL 3.3 core; their version line
// gives way to the ES one with the default precisions ES fragment shaders must state.
std::string ForThisContext(const char* source) {
  constexpr std::string_view kDesktopVersion = "#version 330 core";
  constexpr std::string_view kEsPrelude =
      "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;";
  std::string text(source);
  if (text.starts_with(kDesktopVersion)) text.replace(0, kDesktopVersion.size(), kEsPrelude);
  return text;
}
#else
std::string ForThisContext(const char* source) { return source; }
#endif

GLuint CompileStage(const std::string& name, GLenum stage, const char* desktopSource) {
  const std::string text = ForThisContext(desktopSource);
  const char* source = text.c_str();
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint isCompiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &isCompiled);
  if (isCompiled == GL_TRUE) return shader;
  Log::Error("GL: shader '" + name + "' does not compile: " + ShaderLog(shader));
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GlProgram::~GlProgram() {
  if (program_ != 0) glDeleteProgram(program_);
}

bool GlProgram::Build(const std::string& name, const char* vertexSource,
                      const char* fragmentSource) {
  // Both stages are compiled before either is checked, so one run logs the errors of both.
  GLuint vertex = CompileStage(name, GL_VERTEX_SHADER, vertexSource);
  GLuint fragment = CompileStage(name, GL_FRAGMENT_SHADER, fragmentSource);
  if (vertex == 0 || fragment == 0) {
    if (vertex != 0) glDeleteShader(vertex);
    if (fragment != 0) glDeleteShader(fragment);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // An attached shader is only marked here; GL frees it together with the program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint isLinked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &isLinked);
  if (isLinked != GL_TRUE) {
    char text[1024] = {};
    glGetProgramInfoLog(program, sizeof(text), nullptr, text);
    Log::Error("GL: program '" + name + "' does not link: " + text);
    glDeleteProgram(program);
    return false;
  }
  // Reached only after a successful link: a failed rebuild returns earlier and keeps the previous
  // program.
  if (program_ != 0) glDeleteProgram(program_);
  program_ = program;
  return true;
}

int GlProgram::UniformLocation(const char* name) const {
  // GL ignores uniform writes to location -1, so callers need not check for it.
  return program_ != 0 ? glGetUniformLocation(program_, name) : -1;
}

void GlProgram::Use() const { glUseProgram(program_); }

}  // namespace engine
