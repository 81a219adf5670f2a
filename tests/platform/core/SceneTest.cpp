/*
 * Checks how scenes are loaded and how objects and components are then found. Builders registered
 * under a scene name create the objects: LoadSceneNow runs one at once, whereas
 * SceneManager::LoadScene leaves a request for the end of the frame, so a Step must come before
 * its results are checked. LifecycleProbe components write entries such as play.Awake to a shared
 * journal, which the tests count. The later tests cover lookups by name, path, tag and component
 * type, and the range of layers.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "Journal.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneManager.h"
#include "support/EngineFixture.h"

namespace engine_test {
namespace {

using engine::GameObject;
using engine::Object;
using engine::SceneManager;
using Lines = std::vector<std::string>;

class SceneTest : public EngineFixture {
 protected:
  // The journal outlives a single test, so entries from an earlier one would spoil the counts.
  SceneTest() { Journal().clear(); }
};

// Builds one object that goes away with the scene and one that is marked to survive the next load.
void BuildMenu() {
  GameObject::Create("Menu")->AddComponent<LifecycleProbe>("menu");
  GameObject* kept = GameObject::Create("Kept");
  kept->AddComponent<LifecycleProbe>("kept");
  Object::DontDestroyOnLoad(kept);
}

void BuildPlay() { GameObject::Create("Play")->AddComponent<LifecycleProbe>("play"); }

TEST_F(SceneTest, LoadSceneWaitsForTheEndOfTheFrameAndKeepsOnlyMarkedObjects) {
  SceneManager::RegisterScene("Menu", BuildMenu);
  SceneManager::RegisterScene("Play", BuildPlay);
  // No Step is needed before the name is checked, because this load finishes before it returns.
  ASSERT_TRUE(engine().LoadSceneNow("Menu"));
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "Menu");
  Step();

  // Asks for the load from inside an update and then journals the active scene. The entry
  // "loader.asked in Menu" proves that the request alone does not switch scenes in mid-frame.
  struct Loader : engine::Component {
    void Update() override {
      SceneManager::LoadScene("Play");
      Journal().push_back("loader.asked in " + SceneManager::GetActiveSceneName());
    }
  };
  GameObject::Find("Menu")->AddComponent<Loader>();
  // Drops the entries from building the menu, so the counts below belong to the loading frame.
  Journal().clear();
  Step();
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "Play");
  EXPECT_EQ(GameObject::Find("Menu"), nullptr);
  EXPECT_NE(GameObject::Find("Kept"), nullptr);
  ASSERT_NE(GameObject::Find("Play"), nullptr);
  EXPECT_EQ(CountOf("loader.asked in Menu"), 1);
  EXPECT_EQ(CountOf("menu.OnDestroy"), 1);
  EXPECT_EQ(CountOf("kept.OnDestroy"), 0);
  EXPECT_EQ(CountOf("play.Awake"), 1);
  // Started in the next frame, before its first update.
  EXPECT_EQ(CountOf("play.Start"), 0);
  Step();
  EXPECT_EQ(CountOf("play.Start"), 1);
}

TEST_F(SceneTest, ReloadingASceneRebuildsItFromScratch) {
  int builds = 0;
  // This is the fixture's helper, which takes the builder as well. It accounts for the first
  // build; the SceneManager call below makes the second.
  LoadScene("Play", [&builds] {
    ++builds;
    BuildPlay();
  });
  // A Ref turns false once its object is destroyed. A raw pointer could not show that, as the
  // rebuilt object may even get the same address.
  engine::Ref<GameObject> first(GameObject::Find("Play"));
  Step();
  SceneManager::LoadScene("Play");
  Step();
  EXPECT_EQ(builds, 2);
  EXPECT_FALSE(first);
  EXPECT_NE(GameObject::Find("Play"), nullptr);
  // New objects carry the tag "Untagged", so a single hit means the old object is gone and nothing
  // was built twice.
  EXPECT_EQ(static_cast<int>(GameObject::FindGameObjectsWithTag("Untagged").size()), 1);
  EXPECT_EQ(CountOf("play.OnDestroy"), 1);
}

// What a load carries reaches its builder: the last request of a frame with its own settings,
// nothing for a load without any, and a builder without a parameter builds all the same.
TEST_F(SceneTest, ALoadHandsItsSettingsToTheBuilder) {
  std::vector<std::string> seen;
  SceneManager::RegisterScene("Play", [&seen](const std::any& settings) {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so an empty
    // value ("none") can be told from a value of another type ("other").
    const auto* text = std::any_cast<std::string>(&settings);
    seen.push_back(text != nullptr ? *text : settings.has_value() ? "other" : "none");
  });
  int plainBuilds = 0;
  SceneManager::RegisterScene("Plain", [&plainBuilds] { ++plainBuilds; });
  ASSERT_TRUE(engine().LoadSceneNow("Play", std::string("at once")));
  // Two requests in one frame cause one build: "last" replaces "first", which never reaches the
  // builder.
  SceneManager::LoadScene("Play", std::string("first"));
  SceneManager::LoadScene("Play", std::string("last"));
  Step();
  // The "none" expected here shows that settings from the previous load are not handed on again.
  SceneManager::LoadScene("Play");
  Step();
  SceneManager::LoadScene("Plain", std::string("ignored"));
  Step();
  EXPECT_EQ(seen, (std::vector<std::string>{"at once", "last", "none"}));
  EXPECT_EQ(plainBuilds, 1);
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndNothingChanges) {
  LoadScene("Play", BuildPlay);
  // The request itself reports nothing to the caller; the failure appears in the log, while
  // LoadSceneNow below returns false.
  SceneManager::LoadScene("Nowhere");
  Step();
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "Play");
  EXPECT_NE(GameObject::Find("Play"), nullptr);
  EXPECT_TRUE(engine::Log::CapturedContains("Nowhere"));
  EXPECT_FALSE(engine().LoadSceneNow("Nowhere"));
}

TEST_F(SceneTest, BuilderThatThrowsKeepsWhatItBuilt) {
  // The exception does not leave the load: its text goes to the log, and the object created before
  // the throw stays and is awake.
  LoadScene("Broken", [] {
    BuildPlay();
    throw std::runtime_error("bad scene value");
  });
  EXPECT_TRUE(engine::Log::CapturedContains("bad scene value"));
  EXPECT_EQ(CountOf("play.Awake"), 1);
}

TEST_F(SceneTest, FindSeesActiveObjectsByNamePathAndTag) {
  GameObject* root = GameObject::Create("Root");
  GameObject* child = GameObject::Create("Child");
  child->transform()->SetParent(root->transform());
  child->SetTag("Player");
  GameObject* hidden = GameObject::Create("Hidden");
  hidden->SetTag("Player");
  hidden->SetActive(false);
  GameObject* second = GameObject::Create("Second");
  second->SetTag("Player");

  struct Case {
    const char* query;
    GameObject* expected;
  };
  // A bare name matches at any depth, and a slash walks from parent to child. A leading slash ties
  // the first name to a root object, so "/Child" finds nothing although "Child" does. Inactive
  // objects are not found.
  const Case byName[] = {{"Root", root},    {"Child", child},      {"Root/Child", child},
                         {"/Root", root},   {"/Child", nullptr},   {"Hidden", nullptr},
                         {"Nope", nullptr}, {"Root/Nope", nullptr}};
  for (const Case& c : byName) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(GameObject::Find(c.query), c.expected);
  }
  // The hidden object has the tag too, but it is skipped here and in the list below.
  EXPECT_EQ(GameObject::FindWithTag("Player"), child);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player"),
            (std::vector<GameObject*>{child, second}));
  EXPECT_EQ(GameObject::FindWithTag("Water"), nullptr);
  EXPECT_EQ(root->transform()->Find("Child"), child->transform());
}

// Objects are found by tag in creation order, the active scene's before the kept ones, however
// their tags, scenes and lives changed on the way.
TEST_F(SceneTest, ObjectsFoundByTagKeepCreationOrderThroughRetagsMovesAndDestroys) {
  std::vector<GameObject*> made;
  for (const char* name : {"A", "B", "C", "D", "E"}) made.push_back(GameObject::Create(name));
  GameObject* a = made[0];
  GameObject* b = made[1];
  GameObject* c = made[2];
  GameObject* d = made[3];
  GameObject* e = made[4];
  // Tagged out of creation order, one of them twice.
  for (GameObject* object : {e, c, a, d, b}) object->SetTag("Fish");
  d->SetTag("Fish");
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Fish"), (std::vector<GameObject*>{a, b, c, d, e}));
  EXPECT_EQ(GameObject::FindWithTag("Fish"), a);

  b->SetTag("Bird");
  // Takes a out of the active scene, so the oldest object moves from the front of the result to
  // its end. Object f, created last, still comes before it.
  Object::DontDestroyOnLoad(a);
  Object::Destroy(d);
  GameObject* f = GameObject::Create("F");
  f->SetTag("Fish");
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Fish"), (std::vector<GameObject*>{c, d, e, f, a}))
      << "the kept object comes after the active scene's; a destroyed one stays to the frame's end";
  Step();
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Fish"), (std::vector<GameObject*>{c, e, f, a}));
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Bird"), (std::vector<GameObject*>{b}));
  // Going back to the default tag takes c out of the "Fish" list at once, so e becomes the first.
  // The others still have tags of their own, which leaves c alone under "Untagged".
  c->SetTag("Untagged");
  EXPECT_EQ(GameObject::FindWithTag("Fish"), e);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Untagged"), (std::vector<GameObject*>{c}));
}

TEST_F(SceneTest, ComponentLookUpsFollowTheHierarchy) {
  GameObject* root = GameObject::Create("Root");
  GameObject* child = GameObject::Create("Child");
  child->transform()->SetParent(root->transform());
  auto* childProbe = child->AddComponent<LifecycleProbe>("c");
  GameObject* inactive = GameObject::Create("Inactive");
  inactive->transform()->SetParent(root->transform());
  auto* hiddenProbe = inactive->AddComponent<LifecycleProbe>("h");
  inactive->SetActive(false);

  // GetComponent looks at the object itself and does not descend, so the child's probe is not
  // found here.
  EXPECT_EQ(root->GetComponent<LifecycleProbe>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<LifecycleProbe>(), childProbe);
  EXPECT_EQ(root->GetComponentsInChildren<LifecycleProbe>().size(), 1u);
  // Passing true includes inactive children; without it the list above holds just the active
  // child's probe.
  EXPECT_EQ(root->GetComponentsInChildren<LifecycleProbe>(true),
            (std::vector<LifecycleProbe*>{childProbe, hiddenProbe}));
  // The search upwards begins with the object itself, so the child's own transform wins over the
  // root's.
  EXPECT_EQ(childProbe->GetComponentInParent<engine::Transform>(), child->transform());
  // The one component is the Transform, which the object has without anything being added.
  EXPECT_EQ(root->GetComponents<engine::Component>().size(), 1u);
}

TEST_F(SceneTest, LayersOutsideTheRangeAreRefused) {
  GameObject* object = GameObject::Create("A");
  // Layer 8 is valid and must remain after both refusals, one just above the range and one just
  // below it.
  object->SetLayer(8);
  object->SetLayer(32);
  object->SetLayer(-1);
  EXPECT_EQ(object->layer(), 8);
  EXPECT_TRUE(engine::Log::CapturedContains("0..31"));
}

}  // namespace
}  // namespace engine_test
