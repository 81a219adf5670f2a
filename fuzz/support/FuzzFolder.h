#pragma once
// A private scratch folder for targets that parse files (the save, the backend's root): made
// once per fuzzing process under the system's temporary folder and removed when it exits, so
// inputs never meet a real data folder and runs never leave files behind.
#include <string>

namespace fuzz {

class FuzzFolder {
 public:
  // The process's folder, created on first use.
  static const std::string& Path();
  // A fresh, empty folder inside Path() (the previous one of the same name is removed).
  static std::string Fresh(const std::string& name);
};

}  // namespace fuzz
