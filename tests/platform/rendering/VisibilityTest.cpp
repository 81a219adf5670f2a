#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/rendering/Camera.h"
#include "platform/rendering/MeshBuilder.h"
#include "platform/rendering/MeshRenderer.h"
#include "platform/rendering/RenderSettings.h"
#include "platform/rendering/VisibilitySystem.h"

namespace engine {
namespace {

// Counts the visibility events its object receives; the counters live outside the object so
// they can be read after it is gone.
struct VisibilityCounts {
  int visible = 0;
  int invisible = 0;
};

class VisibilityProbe : public Component {
 public:
  explicit VisibilityProbe(VisibilityCounts* counts) : counts_(counts) {}

 protected:
  void OnBecameVisible() override { ++counts_->visible; }
  void OnBecameInvisible() override { ++counts_->invisible; }

 private:
  VisibilityCounts* counts_;
};

// Returns its object to a pool when it leaves the view, as a dead creature's body does.
class HideWhenUnseen : public Component {
 protected:
  void OnBecameInvisible() override { gameObject()->SetActive(false); }
};

class VisibilityTest : public ::testing::Test {
 protected:
  Camera* MakeCamera(const std::string& name, Vector3 position, Vector3 euler,
                     const std::string& tag = "Untagged") {
    GameObject* object = GameObject::Create(name);
    object->SetTag(tag);
    object->transform()->SetPosition(position);
    object->transform()->SetEulerAngles(euler);
    return object->AddComponent<Camera>();
  }

  MeshRenderer* MakeBody(const std::string& name, Vector3 position, VisibilityCounts* counts,
                         int layer = 0, Vector3 size = Vector3::one) {
    GameObject* object = GameObject::Create(name);
    object->SetLayer(layer);
    object->transform()->SetPosition(position);
    auto* renderer = object->AddComponent<MeshRenderer>(
        std::make_shared<Mesh>(MeshBuilder::Box(size)), std::make_shared<Material>("Body"));
    if (counts != nullptr) object->AddComponent<VisibilityProbe>(counts);
    return renderer;
  }

  Engine engine_;
};

TEST_F(VisibilityTest, RendererStartsInvisibleAndReportsBecomingVisibleOnce) {
  MakeCamera("Eye", Vector3::zero, Vector3::zero);
  VisibilityCounts counts;
  MeshRenderer* body = MakeBody("Fish", {0, 0, 10}, &counts);
  EXPECT_FALSE(body->isVisible());
  engine_.Step(3);
  EXPECT_TRUE(body->isVisible());
  EXPECT_EQ(counts.visible, 1);
  EXPECT_EQ(counts.invisible, 0);
}

// Visible to either of two cameras counts as visible; only leaving both raises the event.
TEST_F(VisibilityTest, LeavingEveryCameraRaisesOneInvisible) {
  MakeCamera("Front", Vector3::zero, Vector3::zero);
  MakeCamera("Back", Vector3::zero, {0, 180, 0});
  VisibilityCounts counts;
  MeshRenderer* body = MakeBody("Fish", {0, 0, 10}, &counts);
  struct Stop {
    Vector3 position;
    bool isVisible;
  };
  const std::vector<Stop> path = {
      {{0, 0, 10}, true}, {{0, 0, -10}, true}, {{60, 0, 0}, false}, {{0, 80, 0}, false}};
  for (const Stop& stop : path) {
    SCOPED_TRACE(stop.position.x + stop.position.y * 10 + stop.position.z * 100);
    body->transform()->SetPosition(stop.position);
    engine_.Step(2);
    EXPECT_EQ(body->isVisible(), stop.isVisible);
  }
  EXPECT_EQ(counts.visible, 1);
  EXPECT_EQ(counts.invisible, 1);
}

TEST_F(VisibilityTest, DisabledCameraSeesNothingAndIsNotMain) {
  Camera* main = MakeCamera("Main", Vector3::zero, Vector3::zero, "MainCamera");
  VisibilityCounts counts;
  MeshRenderer* body = MakeBody("Fish", {0, 0, 10}, &counts);
  engine_.Step();
  ASSERT_TRUE(body->isVisible());
  EXPECT_EQ(Camera::main(), main);

  main->SetEnabled(false);
  engine_.Step();
  EXPECT_FALSE(body->isVisible());
  EXPECT_EQ(counts.invisible, 1);
  EXPECT_EQ(Camera::main(), nullptr);

  // An untagged camera sees, but is never the main one.
  Camera* other = MakeCamera("Other", {0, 0, 20}, {0, 180, 0});
  engine_.Step();
  EXPECT_TRUE(body->isVisible());
  EXPECT_EQ(Camera::main(), nullptr);
  other->gameObject()->SetActive(false);
  main->SetEnabled(true);
  engine_.Step();
  EXPECT_EQ(Camera::main(), main);
  EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{main});
  // Handing over from one camera to the other within a frame is no change of visibility.
  EXPECT_EQ(counts.visible, 2);
  EXPECT_EQ(counts.invisible, 1);
}

TEST_F(VisibilityTest, LayerCullDistanceHidesFarObjectsOfThatLayerOnly) {
  Camera* camera = MakeCamera("Eye", Vector3::zero, Vector3::zero);
  camera->layerCullDistances[20] = 30.0f;
  struct Case {
    std::string name;
    int layer;
    Vector3 position;
    Vector3 size;
    bool isVisible;
  };
  const std::vector<Case> cases = {
      {"near on culled layer", 20, {0, 0, 20}, Vector3::one, true},
      {"far on culled layer", 20, {0, 0, 50}, Vector3::one, false},
      {"far on layer without distance", 21, {0, 0, 50}, Vector3::one, true},
      // Distance runs to the nearest point of the box: its near face is at 25.
      {"large box reaching within", 20, {0, 0, 45}, {40, 40, 40}, true},
      {"beyond the far plane", 0, {0, 0, 1500}, Vector3::one, false},
  };
  std::vector<MeshRenderer*> bodies;
  for (const Case& c : cases)
    bodies.push_back(MakeBody(c.name, c.position, nullptr, c.layer, c.size));
  engine_.Step();
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(bodies[i]->isVisible(), cases[i].isVisible);
  }

  // The table can change at run time, and 0 gives the layer back to the far plane.
  camera->layerCullDistances[20] = 0.0f;
  engine_.Step();
  EXPECT_TRUE(bodies[1]->isVisible());
}

TEST_F(VisibilityTest, CameraWithUnusableSettingsSeesNothingAndSaysSoOnce) {
  Camera* camera = MakeCamera("Eye", Vector3::zero, Vector3::zero);
  MeshRenderer* body = MakeBody("Fish", {0, 0, 10}, nullptr);
  struct Case {
    std::string name;
    float nearPlane, farPlane, fieldOfView, aspect;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<Case> cases = {{"near at 0", 0.0f, 100.0f, 60.0f, 1.5f},
                                   {"far before near", 5.0f, 1.0f, 60.0f, 1.5f},
                                   {"no angle", 0.3f, 100.0f, 0.0f, 1.5f},
                                   {"no aspect", 0.3f, 100.0f, 60.0f, 0.0f},
                                   {"not a number", nan, 100.0f, 60.0f, 1.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    camera->nearClipPlane = c.nearPlane;
    camera->farClipPlane = c.farPlane;
    camera->fieldOfView = c.fieldOfView;
    camera->aspect = c.aspect;
    Log::ClearCaptured();
    engine_.Step(2);
    EXPECT_FALSE(body->isVisible());
    EXPECT_EQ(Log::Captured().size(), 1u);
    EXPECT_TRUE(Log::CapturedContains("Camera 'Eye' sees nothing"));
    // Back to sound settings between cases, so each case is reported afresh.
    camera->nearClipPlane = 0.3f;
    camera->farClipPlane = 1000.0f;
    camera->fieldOfView = 60.0f;
    camera->aspect = 1.5f;
    engine_.Step();
    EXPECT_TRUE(body->isVisible());
  }
}

TEST_F(VisibilityTest, DisabledOrDeactivatedRendererBecomesInvisibleOnce) {
  MakeCamera("Eye", Vector3::zero, Vector3::zero);
  VisibilityCounts counts;
  MeshRenderer* body = MakeBody("Fish", {0, 0, 10}, &counts);
  VisibilityCounts second;
  body->gameObject()->AddComponent<VisibilityProbe>(&second);
  engine_.Step();

  body->SetEnabled(false);
  engine_.Step(2);
  EXPECT_FALSE(body->isVisible());
  EXPECT_EQ(counts.invisible, 1);
  // Every component of the object hears it.
  EXPECT_EQ(second.invisible, 1);

  body->SetEnabled(true);
  engine_.Step();
  EXPECT_EQ(counts.visible, 2);
  body->gameObject()->SetActive(false);
  engine_.Step(2);
  EXPECT_EQ(counts.invisible, 2);
  body->gameObject()->SetActive(true);
  engine_.Step();
  EXPECT_EQ(counts.visible, 3);
}

TEST_F(VisibilityTest, DestroyedObjectGetsNoEventAndLeavesThePass) {
  MakeCamera("Eye", Vector3::zero, Vector3::zero);
  VisibilityCounts counts;
  MeshRenderer* body = MakeBody("Fish", {0, 0, 10}, &counts);
  engine_.Step();
  auto& system = engine_.GetSystem<VisibilitySystem>();
  EXPECT_EQ(system.rendererCount(), 1);
  Object::Destroy(body->gameObject());
  engine_.Step(2);
  EXPECT_EQ(counts.invisible, 0);
  EXPECT_EQ(system.rendererCount(), 0);
}

TEST_F(VisibilityTest, HandlerDeactivatingItsObjectIsSafeAndHeardOnce) {
  MakeCamera("Eye", Vector3::zero, Vector3::zero);
  VisibilityCounts counts;
  MeshRenderer* body = MakeBody("Body", {0, 0, 10}, &counts);
  body->gameObject()->AddComponent<HideWhenUnseen>();
  engine_.Step();
  body->transform()->SetPosition({0, 0, -10});
  engine_.Step(3);
  EXPECT_FALSE(body->gameObject()->activeSelf());
  EXPECT_EQ(counts.invisible, 1);
}

TEST_F(VisibilityTest, CopyStartsInvisibleAndGetsItsOwnEvent) {
  MakeCamera("Eye", Vector3::zero, Vector3::zero);
  VisibilityCounts counts;
  MeshRenderer* body = MakeBody("Fish", {0, 0, 10}, &counts);
  engine_.Step();
  GameObject* copy = Object::Instantiate(body->gameObject());
  auto* copyRenderer = copy->GetComponent<MeshRenderer>();
  ASSERT_NE(copyRenderer, nullptr);
  EXPECT_FALSE(copyRenderer->isVisible());
  EXPECT_EQ(copyRenderer->mesh, body->mesh);
  engine_.Step();
  EXPECT_TRUE(copyRenderer->isVisible());
  // The copy's probe shares the counters: one more visible event, none for the original.
  EXPECT_EQ(counts.visible, 2);
}

// The pass keeps each renderer's box between passes; every way the box or the renderer's
// standing can change after it was kept must still reach the next pass.
TEST_F(VisibilityTest, KeptBoxesFollowEveryLaterChange) {
  Camera* camera = MakeCamera("Eye", Vector3::zero, Vector3::zero);
  camera->layerCullDistances[20] = 30.0f;
  struct Case {
    std::string name;
    void (*change)(MeshRenderer& body, GameObject& rig);
  };
  const std::vector<Case> cases = {
      {"the parent moves away", [](MeshRenderer&, GameObject& rig) {
         rig.transform()->SetPosition({0, 0, -60});
       }},
      {"the parent turns away", [](MeshRenderer&, GameObject& rig) {
         rig.transform()->SetEulerAngles({0, 180, 0});
       }},
      {"the layer gets a cull distance it is beyond", [](MeshRenderer& body, GameObject&) {
         body.gameObject()->SetLayer(20);
       }},
      {"the mesh is swapped for one far off", [](MeshRenderer& body, GameObject&) {
         Mesh far = MeshBuilder::Box(Vector3::one);
         for (Vector3& v : far.vertices) v = v + Vector3(0, 0, -100);
         far.RecalculateBounds();
         body.mesh = std::make_shared<Mesh>(far);
       }},
      {"the shared mesh's vertices are moved", [](MeshRenderer& body, GameObject&) {
         for (Vector3& v : body.mesh->vertices) v = v + Vector3(0, 0, -100);
         body.mesh->RecalculateBounds();
       }},
      {"the object is marked for destruction", [](MeshRenderer& body, GameObject&) {
         Object::Destroy(body.gameObject());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* rig = GameObject::Create("Rig");
    rig->transform()->SetPosition({0, 0, 10});
    MeshRenderer* body = MakeBody("Fish", Vector3::zero, nullptr);
    body->transform()->SetParent(rig->transform(), false);
    body->transform()->SetLocalPosition({0, 0, 30});
    engine_.Step(2);
    ASSERT_TRUE(body->isVisible());
    c.change(*body, *rig);
    // Marked objects are gone at the end of the frame: the pass of that frame must see it.
    engine_.GetSystem<VisibilitySystem>().UpdateVisibility();
    EXPECT_FALSE(body->isVisible());
    Object::Destroy(rig);
    engine_.Step();
  }
}

TEST_F(VisibilityTest, MeshBoundsFollowTheWholeHierarchy) {
  GameObject* parent = GameObject::Create("Rig");
  parent->transform()->SetPosition({10, 0, 0});
  parent->transform()->SetLocalScale({2, 2, 2});
  MeshRenderer* body = MakeBody("Fin", Vector3::zero, nullptr, 0, {1, 2, 4});
  body->transform()->SetParent(parent->transform(), false);
  body->transform()->SetLocalPosition({0, 1, 0});
  body->transform()->SetLocalEulerAngles({0, 90, 0});
  const Bounds world = body->bounds();
  EXPECT_EQ(world.center, Vector3(10, 2, 0));
  // Turned a quarter about y: the 4-long side lies along x; all doubled by the parent.
  EXPECT_LT((world.size() - Vector3(8, 4, 2)).magnitude(), 1e-4f);
}

TEST_F(VisibilityTest, SkyIsPerScene) {
  SceneManager::RegisterScene("A", [] {});
  SceneManager::RegisterScene("B", [] {});
  ASSERT_TRUE(engine_.LoadSceneNow("A"));
  auto day = std::make_shared<Material>("Day", Color::cyan);
  RenderSettings::SetSkybox(day);
  EXPECT_EQ(RenderSettings::skybox(), day);
  ASSERT_TRUE(engine_.LoadSceneNow("B"));
  EXPECT_EQ(RenderSettings::skybox(), nullptr);
}

TEST(CameraTest, ScreenPointsAndRaysAgree) {
  Engine engine;
  GameObject* object = GameObject::Create("Eye");
  object->transform()->SetPosition({1, 2, 3});
  object->transform()->SetEulerAngles({0, 90, 0});
  auto* camera = object->AddComponent<Camera>();
  camera->pixelWidth = 800;
  camera->pixelHeight = 600;
  camera->aspect = 800.0f / 600.0f;

  // Facing +x after the quarter turn: a point ahead is the screen's centre at its distance.
  const Vector3 ahead = camera->WorldToScreenPoint({11, 2, 3});
  EXPECT_NEAR(ahead.x, 400.0f, 1e-2f);
  EXPECT_NEAR(ahead.y, 300.0f, 1e-2f);
  EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
  // The camera's right is world -z now; up stays up.
  EXPECT_GT(camera->WorldToScreenPoint({11, 2, 0}).x, 400.0f);
  EXPECT_GT(camera->WorldToScreenPoint({11, 5, 3}).y, 300.0f);
  EXPECT_LT(camera->WorldToScreenPoint({-5, 2, 3}).z, 0.0f);

  for (const Vector3& screen : {Vector3{400, 300, 0}, Vector3{0, 0, 0}, Vector3{700, 120, 0}}) {
    SCOPED_TRACE(screen.x + screen.y * 1000);
    const Ray ray = camera->ScreenPointToRay(screen);
    const Vector3 back = camera->WorldToScreenPoint(ray.GetPoint(25.0f));
    EXPECT_NEAR(back.x, screen.x, 0.05f);
    EXPECT_NEAR(back.y, screen.y, 0.05f);
    const Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 12.0f});
    EXPECT_LT((camera->WorldToScreenPoint(world) - Vector3(screen.x, screen.y, 12.0f)).magnitude(),
              0.05f);
    // Rays start on the near plane.
    EXPECT_NEAR(camera->WorldToScreenPoint(ray.origin).z, camera->nearClipPlane, 1e-4f);
  }
  EXPECT_EQ(camera->ScreenPointToRay({400, 300, 0}).direction, Vector3(1, 0, 0));
}

// A presentation offset (a camera shake) moves only the drawn picture: what the camera sees for
// the game, its screen points and its transform stay on the unshaken pose.
TEST_F(VisibilityTest, PresentationOffsetMovesOnlyTheDrawnView) {
  Camera* eye = MakeCamera("Eye", Vector3::zero, Vector3::zero);
  VisibilityCounts counts;
  // Just inside the right edge of the view: a shake to the left would push it out of a view
  // taken from the shaken pose.
  MeshRenderer* body = MakeBody("Fish", {9.5f, 0.0f, 10.0f}, &counts, 0, {0.2f, 0.2f, 0.2f});
  engine_.Step();
  ASSERT_TRUE(body->isVisible());
  const Vector3 screen = eye->WorldToScreenPoint({1.0f, 2.0f, 10.0f});
  const Matrix4x4 viewProjection = eye->viewProjectionMatrix();

  eye->presentationOffset = Vector3(-8.0f, 0.0f, 0.0f);
  engine_.Step();
  EXPECT_TRUE(body->isVisible());
  EXPECT_EQ(counts.invisible, 0);
  EXPECT_EQ(eye->transform()->position(), Vector3::zero);
  EXPECT_EQ(eye->WorldToScreenPoint({1.0f, 2.0f, 10.0f}), screen);
  EXPECT_EQ(eye->drawnPosition(), Vector3(-8.0f, 0.0f, 0.0f));
  // The drawn view sees the world from the shaken place: a point ahead of it lands mid-screen.
  const Vector3 ahead = eye->drawnViewProjectionMatrix().MultiplyPoint({-8.0f, 0.0f, 10.0f});
  EXPECT_NEAR(ahead.x, 0.0f, 1e-5f);
  EXPECT_NEAR(ahead.y, 0.0f, 1e-5f);
  const Vector3 unshaken = viewProjection.MultiplyPoint({-8.0f, 0.0f, 10.0f});
  EXPECT_LT(unshaken.x, -0.5f);
}

}  // namespace
}  // namespace engine
