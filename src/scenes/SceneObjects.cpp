/*
 * Makes the named objects and tinted mesh renderers that scene builders assemble: Child creates
 * and places an object, and AddMesh hangs geometry on one that already exists.
 */
#include "scenes/SceneObjects.h"

#include <utility>

#include "platform/core/GameObject.h"
#include "platform/rendering/Material.h"
#include "platform/rendering/MeshRenderer.h"

namespace brine {

engine::GameObject* SceneObjects::Child(const std::string& name, engine::GameObject* parent,
                                        engine::Vector3 localPosition, engine::Vector3 localEuler) {
  engine::GameObject* object = engine::GameObject::Create(name);
  // Parented before the pose is set, so the position and angles below are taken in the parent's
  // space.
  if (parent != nullptr) object->transform()->SetParent(parent->transform(), false);
  object->transform()->SetLocalPosition(localPosition);
  object->transform()->SetLocalEulerAngles(localEuler);
  return object;
}

engine::MeshRenderer* SceneObjects::AddMesh(engine::GameObject* object, engine::Mesh mesh,
                                            const std::string& materialName, engine::Color tint) {
  // The mesh was taken by value, so this renames only the copy.
  mesh.name = materialName;
  return object->AddComponent<engine::MeshRenderer>(
      std::make_shared<engine::Mesh>(std::move(mesh)),
      std::make_shared<engine::Material>(materialName, tint));
}

}  // namespace brine
