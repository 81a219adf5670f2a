#pragma once
// Small scene pieces shared by the physics tests: a component that records the contact events
// its object hears, and makers of a flat height field, a box and a falling body.
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TerrainCollider.h"

namespace physics_test {

class ContactRecorder : public engine::Component {
 public:
  // "+c other", "-c other", "+t other", "-t other" in the order heard.
  std::vector<std::string> events;
  int Count(const std::string& prefix) const {
    int count = 0;
    for (const std::string& e : events) count += e.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
  }

 protected:
  void OnCollisionEnter(const engine::Collision& c) override {
    events.push_back("+c " + c.gameObject->name());
  }
  void OnCollisionExit(const engine::Collision& c) override {
    events.push_back("-c " + c.gameObject->name());
  }
  void OnTriggerEnter(engine::Collider* other) override {
    events.push_back("+t " + other->gameObject()->name());
  }
  void OnTriggerExit(engine::Collider* other) override {
    events.push_back("-t " + other->gameObject()->name());
  }
};

// A 9 x 9 field, 1 m cells, every sample at height, corner at the origin.
inline engine::TerrainCollider* MakeFlatTerrain(float height, const std::string& name = "Floor") {
  engine::GameObject* object = engine::GameObject::Create(name);
  object->SetTag("Terrain");
  auto* terrain = object->AddComponent<engine::TerrainCollider>();
  terrain->SetHeights(9, 9, std::vector<float>(81, height), 1.0f);
  return terrain;
}

inline engine::BoxCollider* MakeBox(const std::string& name, engine::Vector3 position,
                                    engine::Vector3 size, int layer = 0) {
  engine::GameObject* object = engine::GameObject::Create(name);
  object->SetLayer(layer);
  object->transform()->SetPosition(position);
  auto* box = object->AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  return box;
}

inline engine::Rigidbody* MakeBall(const std::string& name, engine::Vector3 position,
                                   float radius = 0.5f) {
  engine::GameObject* object = engine::GameObject::Create(name);
  object->transform()->SetPosition(position);
  object->AddComponent<engine::SphereCollider>()->SetRadius(radius);
  return object->AddComponent<engine::Rigidbody>();
}

}  // namespace physics_test
