#pragma once
// Small helpers the scene builders share to make objects the way a scene file lays them out:
// a named object under a parent at a local pose, and a renderer showing a mesh made in code.
// Every call must run inside a scene builder (or a running scene), which owns what it makes.
#include <memory>
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/rendering/Mesh.h"

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine

namespace brine {

class SceneObjects {
 public:
  // parent may be null (a root object). Euler angles in degrees.
  static engine::GameObject* Child(const std::string& name, engine::GameObject* parent,
                                   engine::Vector3 localPosition = {},
                                   engine::Vector3 localEuler = {});
  // The mesh shared with nobody else; the material carries the name for the drawing back end.
  static engine::MeshRenderer* AddMesh(engine::GameObject* object, engine::Mesh mesh,
                                       const std::string& materialName,
                                       engine::Color tint = engine::Color::white);
};

}  // namespace brine
