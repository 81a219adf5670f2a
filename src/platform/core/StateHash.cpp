/*
 * Folds world state or plain bytes into a 64-bit number that can be compared, mixed with another
 * and printed. OfWorld feeds the hash a short text for each object it keeps, and the result
 * depends on the order in which they are visited.
 */
#include "platform/core/StateHash.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace engine {

uint64_t StateHash::OfWorld(const Filter& isLeftOut) {
  Engine& engine = Engine::Current();
  uint64_t hash = 1469598103934665603ull;
  for (Scene* scene : {&engine.activeScene(), &engine.dontDestroyScene()}) {
    for (const auto& object : scene->objects()) {
      if (!object->isAlive()) continue;
      if (isLeftOut && isLeftOut(*object)) continue;
      const Vector3 p = object->transform()->position();
      char line[96];
      // An active object "A" at (1, 2, 0) is folded as "A 1 1.0000 2.0000 0.0000" and a line end.
      std::snprintf(line, sizeof line, " %d %.4f %.4f %.4f\n", object->activeSelf() ? 1 : 0, p.x,
                    p.y, p.z);
      for (char c : object->name())
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
      for (const char* c = line; *c != '\0'; ++c) {
        hash = (hash ^ static_cast<unsigned char>(*c)) * 1099511628211ull;
      }
    }
  }
  return hash;
}

uint64_t StateHash::Combine(uint64_t hash, uint64_t more) {
  // The formula below would change hash even for 0, so 0 has to leave early.
  if (more == 0) return hash;
  return hash ^ (more + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2));
}

uint64_t StateHash::OfBytes(const std::string& bytes, uint64_t hash) {
  for (char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return hash;
}

std::string StateHash::ToText(uint64_t hash) {
  // Sixteen digits and the terminating zero.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace engine
