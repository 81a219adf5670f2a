#pragma once
// A linked GLSL program. Build needs a current GL 3.3 context; a compile or link error is logged
// with the driver's message and leaves the program unusable (isValid() false), so a broken shader
// draws nothing instead of stopping the game. The program is deleted with the object, which
// therefore must go while its context is still current.
#include <string>

namespace engine {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource);
  bool isValid() const { return program_ != 0; }
  // The GL program name; 0 when not built.
  unsigned int id() const { return program_; }
  // -1 for names the program does not use.
  int UniformLocation(const char* name) const;
  void Use() const;

 private:
  unsigned int program_ = 0;
};

}  // namespace engine
