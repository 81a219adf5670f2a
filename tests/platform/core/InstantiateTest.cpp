/*
 * Checks what Object::Instantiate carries over to a copy and what it leaves behind: hierarchy,
 * fields, references, scheduled calls and active state. Creature holds one pointer into its own
 * hierarchy and one reference to an object outside it, and passes both through the clone map. Its
 * Awake notes the model name it can see, which lets a test tell whether remapping came first.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "support/EngineFixture.h"

namespace engine_test {
namespace {

using engine::GameObject;
using engine::Object;
using engine::Ref;
using engine::Transform;
using engine::Vector3;

class InstantiateTest : public EngineFixture {};

// A creature template: points at its own model child, at a shared target outside the template,
// and counts its named operation.
class Creature : public engine::Component {
 public:
  Creature() { RegisterMethod("Bite", &Creature::Bite); }
  void Bite() { ++bites; }
  // On an active object this runs inside AddComponent, before a test can set model, so the
  // original notes "none". A copy made afterwards awakes with model already set and notes its
  // name.
  void Awake() override { awakeModelName = model ? model->name() : "none"; }

  Transform* model = nullptr;
  Ref<GameObject> target;
  int health = 10;
  int bites = 0;
  std::string awakeModelName;

 protected:
  // Gives the copy's model the counterpart inside the copy, while a target outside it comes back
  // unchanged. A new reference field must be remapped here too, or the copy would go on pointing
  // into the original.
  void RemapReferences(const engine::CloneMap& map) override {
    model = map.Remap(model);
    target = map.Remap(target);
  }
};

class Uncopyable : public engine::Component {
 public:
  // Declaring a copy constructor, even a deleted one, suppresses the implicit default constructor,
  // which AddComponent needs here.
  Uncopyable() = default;
  Uncopyable(const Uncopyable&) = delete;
};

TEST_F(InstantiateTest, CopiesTheHierarchyAndRemapsInnerReferencesOnly) {
  GameObject* shark = GameObject::Create("Shark");
  shark->SetTag("Shark");
  shark->SetLayer(9);
  GameObject* model = GameObject::Create("Model");
  model->transform()->SetParent(shark->transform());
  model->transform()->SetLocalPosition({0, -1, 0});
  GameObject* orca = GameObject::Create("Orca");
  auto* creature = shark->AddComponent<Creature>();
  creature->model = model->transform();
  creature->target = orca;
  creature->health = 3;

  GameObject* copy = Object::Instantiate(shark, Vector3{5, 0, 0}, engine::Quaternion::identity);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Shark(Clone)");
  EXPECT_EQ(copy->tag(), "Shark");
  EXPECT_EQ(copy->layer(), 9);
  ASSERT_EQ(copy->transform()->childCount(), 1);
  Transform* copiedModel = copy->transform()->GetChild(0);
  EXPECT_EQ(copiedModel->name(), "Model") << "only the root is renamed";
  // The root is placed at (5, 0, 0) and the child keeps its local (0, -1, 0), which adds up to (5,
  // -1, 0).
  EXPECT_TRUE(copiedModel->position() == Vector3(5, -1, 0));

  auto* copied = copy->GetComponent<Creature>();
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, creature);
  EXPECT_EQ(copied->model, copiedModel);
  EXPECT_EQ(copied->target.get(), orca) << "objects outside the copy stay shared";
  EXPECT_EQ(copied->health, 3);
  EXPECT_EQ(copied->awakeModelName, "Model") << "references are remapped before Awake";
  EXPECT_EQ(creature->model, model->transform()) << "the original is untouched";
}

TEST_F(InstantiateTest, CopiesHaveTheirOwnRegistryAndSchedule) {
  GameObject* original = GameObject::Create("Original");
  auto* creature = original->AddComponent<Creature>();
  creature->InvokeRepeating("Bite", 0.0f, 0.1f);
  auto* copied = Object::Instantiate(creature);
  ASSERT_NE(copied, nullptr);
  EXPECT_FALSE(copied->IsInvoking()) << "scheduled operations are not copied";
  copied->Invoke("Bite", 0.0f);
  // In 0.25 s the repeating call falls due at about 0, 0.1 and 0.2 s, making three bites, while
  // the single Invoke on the copy makes one.
  StepSeconds(0.25);
  EXPECT_EQ(copied->bites, 1);
  EXPECT_EQ(creature->bites, 3);
  // Must reach the copy's own method: a registry still bound to the original would raise the
  // original's count to 4 instead.
  copied->gameObject()->SendMessage("Bite");
  EXPECT_EQ(copied->bites, 2);
  EXPECT_EQ(creature->bites, 3);
}

TEST_F(InstantiateTest, InactiveTemplateGivesAnInactiveCopyThatAwakesOnActivation) {
  GameObject* original = GameObject::Create("Template");
  original->SetActive(false);
  // Added to an inactive object, so Awake waits and awakeModelName is still empty when the copy is
  // made.
  original->AddComponent<Creature>();
  GameObject* copy = Object::Instantiate(original);
  EXPECT_FALSE(copy->activeSelf());
  auto* copied = copy->GetComponent<Creature>();
  EXPECT_EQ(copied->awakeModelName, "");
  copy->SetActive(true);
  // No model was ever set, so Awake writes "none"; the change from the empty string shows that it
  // ran on activation.
  EXPECT_EQ(copied->awakeModelName, "none");
}

TEST_F(InstantiateTest, UnderAParentKeepsTheLocalPose) {
  GameObject* panel = GameObject::Create("Panel");
  panel->transform()->SetPosition({100, 0, 0});
  GameObject* button = GameObject::Create("Button");
  button->transform()->SetLocalPosition({1, 2, 0});
  GameObject* copy = Object::Instantiate(button, panel->transform());
  EXPECT_EQ(copy->transform()->parent(), panel->transform());
  // The panel stands at x = 100, so keeping the world position instead would have given a local x
  // of -99.
  EXPECT_TRUE(copy->transform()->localPosition() == Vector3(1, 2, 0));
}

TEST_F(InstantiateTest, BadOriginalsAndUncopyableComponentsAreLogged) {
  EXPECT_EQ(Object::Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
  GameObject* original = GameObject::Create("Odd");
  original->AddComponent<Uncopyable>();
  GameObject* copy = Object::Instantiate(original);
  ASSERT_NE(copy, nullptr);
  // One component that cannot be copied does not stop the rest: the object is copied without it
  // and the log says so.
  EXPECT_EQ(copy->GetComponent<Uncopyable>(), nullptr);
  EXPECT_TRUE(engine::Log::CapturedContains("cannot be copied"));
  Ref<GameObject> ref(original);
  Object::Destroy(original);
  // Destruction takes effect at the end of this frame. The reference then yields null, which
  // Instantiate answers with null.
  Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(Object::Instantiate(ref.get()), nullptr);
}

}  // namespace
}  // namespace engine_test
