/*
 * Checks the order and timing of component hooks from creation through frames and fixed steps to
 * destruction, and how hooks are paused or put to sleep. The probes append a line to the shared
 * Journal from their hooks; a test drives the engine with Step, StepSeconds or RunFrame and
 * compares the lines written since the last clear. Clearing between phases keeps the lines of the
 * setup out of the comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Journal.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

namespace engine_test {
namespace {

using engine::GameObject;
using engine::Object;
using Lines = std::vector<std::string>;

class LifecycleTest : public EngineFixture {
 protected:
  // Drops what the test before left in the journal, including lines its engine may have written
  // while it was ending.
  LifecycleTest() { Journal().clear(); }
};

// Stands in for physics and visibility so their slots show up in the frame order.
class ProbeSystem : public engine::EngineSystem {
 public:
  void BeginFrame() override { Journal().push_back("system.BeginFrame"); }
  void PhysicsStep(float dt) override {
    // A different step length gives a different line, so comparing the frame order checks the
    // length as well.
    Journal().push_back(dt == 0.02f ? "system.PhysicsStep" : "system.PhysicsStep(bad dt)");
  }
  void AfterLateUpdate() override { Journal().push_back("system.AfterLateUpdate"); }
  void EndFrame() override { Journal().push_back("system.EndFrame"); }
};

class SequenceProbe : public engine::Component {
 protected:
  void Start() override { StartCoroutine("tick", Tick()); }
  engine::Coroutine Tick() {
    for (;;) {
      // Waits before it writes, so starting the coroutine adds no line by itself.
      co_await engine::NextFrame{};
      Journal().push_back("sequence.resumed");
    }
  }
};

class DestroyProbe : public engine::Component {
 public:
  void OnDestroy() override { Journal().push_back("probe.OnDestroy"); }
};

TEST_F(LifecycleTest, AddComponentAwakesAtOnceAndStartsBeforeTheFirstUpdate) {
  GameObject* object = GameObject::Create("A");
  object->AddComponent<LifecycleProbe>("a");
  EXPECT_EQ(Journal(), (Lines{"a.Awake", "a.OnEnable"}));
  Journal().clear();
  Step();
  // 1/60 s is less than one fixed step, so the first frame has no FixedUpdate.
  EXPECT_EQ(Journal(), (Lines{"a.Start", "a.Update", "a.LateUpdate"}));
  Journal().clear();
  // Two frames make 2/60 s, about 0.033 s: past the first fixed step at 0.02 s but short of the
  // second at 0.04 s.
  Step();
  EXPECT_EQ(Journal(), (Lines{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButWaitsForEnableToStart) {
  GameObject* object = GameObject::Create("A");
  auto* probe = object->AddComponent<LifecycleProbe>("a");
  probe->SetEnabled(false);
  Step(3);
  // Awake and OnEnable ran inside AddComponent, before the probe was disabled. The three frames
  // after that add nothing, not even Start.
  EXPECT_EQ(Journal(), (Lines{"a.Awake", "a.OnEnable", "a.OnDisable"}));
  Journal().clear();
  probe->SetEnabled(true);
  // The fourth frame takes game time from 0.05 to about 0.067 s and so passes the step at 0.06 s,
  // which makes one FixedUpdate due.
  Step();
  // Start comes before the first FixedUpdate too.
  EXPECT_EQ(Journal(),
            (Lines{"a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  Journal().clear();
  probe->SetEnabled(false);
  probe->SetEnabled(true);
  Step();
  EXPECT_EQ(CountOf("a.Start"), 0) << "Start runs only once";
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivation) {
  GameObject* object = GameObject::Create("A");
  // Deactivated before the component is added, which is what holds back Awake.
  object->SetActive(false);
  object->AddComponent<LifecycleProbe>("a");
  Step();
  EXPECT_TRUE(Journal().empty());
  object->SetActive(true);
  EXPECT_EQ(Journal(), (Lines{"a.Awake", "a.OnEnable"}));
  Journal().clear();
  object->SetActive(false);
  EXPECT_EQ(Journal(), (Lines{"a.OnDisable"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheChildren) {
  GameObject* parent = GameObject::Create("P");
  GameObject* child = GameObject::Create("C");
  child->transform()->SetParent(parent->transform());
  child->AddComponent<LifecycleProbe>("c");
  Journal().clear();
  parent->SetActive(false);
  // The child's own flag is not touched; only its state within the hierarchy follows the parent.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_EQ(Journal(), (Lines{"c.OnDisable"}));
  Journal().clear();
  // Reparenting under an active object brings it back.
  child->transform()->SetParent(nullptr);
  // Without a parent, the child's own flag decides again, and that was true all along.
  EXPECT_EQ(Journal(), (Lines{"c.OnEnable"}));
}

TEST_F(LifecycleTest, BuilderDefersAwakeUntilItReturnsSoFieldsSetAfterAddComponentCount) {
  LoadScene("S", [] {
    GameObject* first = GameObject::Create("First");
    auto* a = first->AddComponent<LifecycleProbe>("unset");
    // Comes before a.Awake in the expected list, which shows that AddComponent did not run Awake
    // inside the builder.
    Journal().push_back("builder.afterAddComponent");
    a->label = "a";
    GameObject* second = GameObject::Create("Second");
    second->AddComponent<LifecycleProbe>("b");
    // Inactive by the time the builder returns, so "b" is never awakened and no line of it is
    // expected.
    second->SetActive(false);
  });
  EXPECT_EQ(Journal(), (Lines{"builder.afterAddComponent", "a.Awake", "a.OnEnable"}));
}

TEST_F(LifecycleTest, FrameRunsSlotsInTheEngineOrder) {
  // Called for its effect: it brings the system into the engine, so that its slots run in the
  // frames below.
  engine().GetSystem<ProbeSystem>();
  GameObject* object = GameObject::Create("A");
  object->AddComponent<LifecycleProbe>("a");
  object->AddComponent<SequenceProbe>();
  Step();  // Start, and the first NextFrame wait
  Journal().clear();
  Step();  // 2/60 s of game time: one fixed step is due
  // Asked for between frames, so the object still gets the whole next frame; its OnDisable and
  // OnDestroy come after the late slots and before EndFrame.
  Object::Destroy(object);
  Journal().clear();
  // The third frame runs from about 0.033 to 0.05 s and passes the step at 0.04 s, hence one
  // FixedUpdate followed by one PhysicsStep.
  Step();
  EXPECT_EQ(Journal(),
            (Lines{"system.BeginFrame", "a.FixedUpdate", "system.PhysicsStep", "a.Update",
                   "sequence.resumed", "a.LateUpdate", "system.AfterLateUpdate", "a.OnDisable",
                   "a.OnDestroy", "system.EndFrame"}));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledGameTimeWithBoundedCatchUp) {
  struct Case {
    const char* what;
    float timeScale;
    double frameSeconds;
    int frames;
    // Game time divided by the fixed step of 0.02 s: 60 frames of 1/60 s make 1 s and 50 steps,
    // and at half speed 0.5 s and 25 steps.
    int expectedSteps;
  };
  const Case cases[] = {
      {"one second at 60 fps", 1.0f, 1.0 / 60.0, 60, 50},
      {"half speed", 0.5f, 1.0 / 60.0, 60, 25},
      {"time scale 0 stops fixed steps", 0.0f, 1.0 / 60.0, 60, 0},
      // One 1 s frame is capped at 1/3 s of game time: 16 steps, not 50.
      {"long frame capped", 1.0f, 1.0, 1, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RestartEngine();
    // Cleared after the restart, because ending the old engine writes OnDisable and OnDestroy
    // lines for the probe of the case before.
    Journal().clear();
    engine::Time::SetTimeScale(c.timeScale);
    GameObject::Create("A")->AddComponent<LifecycleProbe>("a");
    for (int i = 0; i < c.frames; ++i) engine().RunFrame(c.frameSeconds);
    EXPECT_EQ(CountOf("a.FixedUpdate"), c.expectedSteps);
    // Real time is neither scaled nor capped: the long frame counts as a full second here although
    // game time moved by only 1/3 s.
    EXPECT_NEAR(engine::Time::realtimeSinceStartup(), c.frameSeconds * c.frames, 1e-4);
  }
}

TEST_F(LifecycleTest, CatchUpIsBoundedByTheStepLimit) {
  RestartEngine(engine::EngineOptions{.maxFixedStepsPerFrame = 4});
  Journal().clear();
  GameObject::Create("A")->AddComponent<LifecycleProbe>("a");
  // 0.3 s is below the cap on a long frame and worth about 15 steps, so it is the limit of 4 that
  // stops the catch-up.
  engine().RunFrame(0.3);
  EXPECT_EQ(CountOf("a.FixedUpdate"), 4);
  // The dropped time is not made up later.
  Journal().clear();
  // Worth a single step. Had the steps dropped before been kept as a debt, this frame would run up
  // to the limit of 4 again.
  engine().RunFrame(0.02);
  EXPECT_EQ(CountOf("a.FixedUpdate"), 1);
}

TEST_F(LifecycleTest, DeltaTimeIsScaledAndCappedAndFixedInsideFixedUpdate) {
  struct TimeProbe : engine::Component {
    float updateDelta = -1.0f;
    float fixedDelta = -1.0f;
    void Update() override { updateDelta = engine::Time::deltaTime(); }
    void FixedUpdate() override { fixedDelta = engine::Time::deltaTime(); }
  };
  auto* probe = GameObject::Create("A")->AddComponent<TimeProbe>();
  engine::Time::SetTimeScale(2.0f);
  // 0.05 s at scale 2 gives a delta of 0.1 s in Update, while FixedUpdate sees the fixed step of
  // 0.02 s whatever the scale.
  engine().RunFrame(0.05);
  EXPECT_FLOAT_EQ(probe->updateDelta, 0.1f);
  EXPECT_FLOAT_EQ(probe->fixedDelta, 0.02f);
  // The cap applies after scaling: 1 s becomes 2 s and is cut to 1/3 s. Capping first and scaling
  // afterwards would give 2/3 s.
  engine().RunFrame(1.0);
  EXPECT_FLOAT_EQ(probe->updateDelta, 1.0f / 3.0f);
  EXPECT_EQ(engine::Time::frameCount(), 2);
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  GameObject* parent = GameObject::Create("P");
  GameObject* child = GameObject::Create("C");
  child->transform()->SetParent(parent->transform());
  child->AddComponent<DestroyProbe>();
  engine::Ref<GameObject> parentRef(parent);
  engine::Ref<DestroyProbe> probeRef(child->GetComponent<DestroyProbe>());
  Object::Destroy(parent);
  EXPECT_TRUE(parentRef) << "still usable until the frame ends";
  EXPECT_NE(GameObject::Find("P"), nullptr);
  Step();
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(probeRef) << "children and their components go with the parent";
  EXPECT_TRUE(parentRef == nullptr);
  EXPECT_EQ(CountOf("probe.OnDestroy"), 1);
  EXPECT_EQ(GameObject::Find("C"), nullptr);
  // The parent was the only object passed to Destroy, so a count of zero shows that nothing below
  // it was left behind.
  EXPECT_EQ(engine().liveObjectCount(), 0);
}

TEST_F(LifecycleTest, DelayedDestroyCountsGameTimeAndSurvivesDeactivation) {
  GameObject* object = GameObject::Create("A");
  object->AddComponent<DestroyProbe>();
  engine::Ref<GameObject> ref(object);
  Object::Destroy(object, 0.5f);
  object->SetActive(false);
  // Uses 0.45 s of the 0.5 s delay. The 2 s at time scale 0 add nothing, and the last 0.1 s takes
  // the total to about 0.55 s, past the end.
  StepSeconds(0.45);
  EXPECT_TRUE(ref);
  engine::Time::SetTimeScale(0.0f);
  StepSeconds(2.0);
  EXPECT_TRUE(ref) << "time scale 0 holds the delay";
  engine::Time::SetTimeScale(1.0f);
  StepSeconds(0.1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(CountOf("probe.OnDestroy"), 1) << "OnDestroy runs since Awake ran once";
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
  GameObject* object = GameObject::Create("A");
  auto* probe = object->AddComponent<LifecycleProbe>("a");
  engine::Ref<LifecycleProbe> ref(probe);
  Step();
  Object::Destroy(probe);
  // An object cannot lose its Transform: the request is logged and has no other effect, so
  // transform() still works after the frame.
  Object::Destroy(object->transform());
  Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(object->GetComponent<LifecycleProbe>(), nullptr);
  EXPECT_NE(object->transform(), nullptr);
  EXPECT_TRUE(engine::Log::CapturedContains("Transform"));
  Journal().clear();
  Step();
  EXPECT_TRUE(Journal().empty()) << "a destroyed component gets no more updates";
}

TEST_F(LifecycleTest, EngineEndDestroysEverythingAndResetsTime) {
  GameObject::Create("A")->AddComponent<LifecycleProbe>("a");
  StepSeconds(1.0);
  Journal().clear();
  // Replacing the engine ends the old one, which takes down its objects in the usual order,
  // OnDisable before OnDestroy, without another frame.
  RestartEngine();
  EXPECT_EQ(Journal(), (Lines{"a.OnDisable", "a.OnDestroy"}));
  EXPECT_EQ(engine::Time::frameCount(), 0);
  EXPECT_EQ(engine::Time::time(), 0.0f);
}

TEST_F(LifecycleTest, ExceptionInUpdateIsLoggedAndTheFrameGoesOn) {
  struct Thrower : engine::Component {
    void Update() override { throw std::runtime_error("broken"); }
  };
  // Created first, so its Update throws ahead of the probe's turn; the probe's LateUpdate shows
  // that the frame still went on to its later slots.
  GameObject::Create("T")->AddComponent<Thrower>();
  GameObject::Create("A")->AddComponent<LifecycleProbe>("a");
  Step();
  EXPECT_TRUE(engine::Log::CapturedContains("broken"));
  EXPECT_EQ(CountOf("a.LateUpdate"), 1);
}

// Pauses its late hook each time it runs; Resume gives it work again.
class IdleProbe : public engine::Component {
 public:
  explicit IdleProbe(std::string label) : label(std::move(label)) {}
  void Resume() { SetHookPaused(engine::FrameHook::kLateUpdate, false); }
  std::string label;

 protected:
  void Update() override { Journal().push_back(label + ".Update"); }
  void LateUpdate() override {
    Journal().push_back(label + ".LateUpdate");
    // Pausing from inside the hook lets the current call finish and skips the later ones, so each
    // Resume buys one more LateUpdate.
    SetHookPaused(engine::FrameHook::kLateUpdate, true);
  }
};

// Resumes another probe from its own late hook, later in the same pass.
class Rearmer : public engine::Component {
 public:
  IdleProbe* target = nullptr;

 protected:
  void LateUpdate() override {
    if (target) target->Resume();
  }
};

TEST_F(LifecycleTest, PausedHookIsSkippedUntilResumedAndStaysPausedAcrossReenabling) {
  GameObject* object = GameObject::Create("A");
  auto* probe = object->AddComponent<IdleProbe>("a");
  Step();
  EXPECT_EQ(Journal(), (Lines{"a.Update", "a.LateUpdate"}));
  Journal().clear();
  Step(2);
  EXPECT_EQ(Journal(), (Lines{"a.Update", "a.Update"})) << "the other hooks go on";
  Journal().clear();
  // Unlike idling, a pause outlasts leaving and rejoining the frame: only Update comes back in the
  // next step.
  object->SetActive(false);
  object->SetActive(true);
  Step();
  EXPECT_EQ(Journal(), (Lines{"a.Update"}));
  Journal().clear();

  // A copy starts with all its hooks, whatever its original paused.
  GameObject* copy = Object::Instantiate(object);
  // The copy brought the label "a" along; renaming it before the next frame keeps the lines of the
  // two apart.
  copy->GetComponent<IdleProbe>()->label = "copy";
  probe->Resume();
  // In the first frame both late hooks run and pause themselves, so the second frame has updates
  // only.
  Step(2);
  EXPECT_EQ(Journal(), (Lines{"a.Update", "copy.Update", "a.LateUpdate", "copy.LateUpdate",
                              "a.Update", "copy.Update"}));
}

TEST_F(LifecycleTest, HookResumedDuringItsOwnPassWaitsForTheNextPass) {
  auto* probe = GameObject::Create("A")->AddComponent<IdleProbe>("a");
  // Created after the probe, so its late hook runs once the probe has already had its turn and
  // paused. The resumed hook has to wait, which makes one line per frame rather than two.
  GameObject::Create("B")->AddComponent<Rearmer>()->target = probe;
  Step();
  EXPECT_EQ(CountOf("a.LateUpdate"), 1);
  Step();
  EXPECT_EQ(CountOf("a.LateUpdate"), 2);
}

// Goes idle after each Update while asked to; Waker wakes it from its own Update.
class Sleeper : public engine::Component {
 public:
  explicit Sleeper(std::string label) : label(std::move(label)) {}
  void Wake() { SetHookIdle(engine::FrameHook::kUpdate, false); }
  std::string label;
  bool shouldIdle = true;

 protected:
  void Update() override {
    Journal().push_back(label + ".Update");
    // Set anew on each run, so a change of shouldIdle from outside takes effect only when Update
    // is next called.
    SetHookIdle(engine::FrameHook::kUpdate, shouldIdle);
  }
};

class Waker : public engine::Component {
 public:
  Sleeper* target = nullptr;

 protected:
  void Update() override {
    Journal().push_back("waker.Update");
    if (target) target->Wake();
    // Dropped after one use, so that later frames do not wake the sleeper again.
    target = nullptr;
  }
};

// An idle hook must come back exactly where a hook that never idled would be called: in the
// same pass when woken ahead of its place, and never behind components that joined after it.
TEST_F(LifecycleTest, IdleHookKeepsItsPlaceInThePassAndWakesWhereItStands) {
  auto* waker = GameObject::Create("W")->AddComponent<Waker>();
  GameObject* sleeperObject = GameObject::Create("A");
  auto* sleeper = sleeperObject->AddComponent<Sleeper>("a");
  auto* other = GameObject::Create("B")->AddComponent<Sleeper>("b");
  // Stays awake behind the sleeper, so its line shows on which side of it the woken hook is
  // called.
  other->shouldIdle = false;
  Step();
  Journal().clear();
  Step();
  EXPECT_EQ(Journal(), (Lines{"waker.Update", "b.Update"})) << "idle, it is skipped";
  Journal().clear();

  waker->target = sleeper;
  Step();
  EXPECT_EQ(Journal(), (Lines{"waker.Update", "a.Update", "b.Update"}))
      << "woken ahead of its place, it is called in the same pass, in its place";
  Journal().clear();

  // Switching the object off and on takes the hook out of the list and adds it at the end, so "a"
  // now comes after "b". It also ends the idling, so no Wake is needed.
  sleeperObject->SetActive(false);
  sleeperObject->SetActive(true);
  EXPECT_FALSE(sleeper->isHookIdle(engine::FrameHook::kUpdate)) << "back in the list, awake";
  Step();
  EXPECT_EQ(Journal(), (Lines{"waker.Update", "b.Update", "a.Update"}));
}

TEST_F(LifecycleTest, IdleHookWokenBehindItsPlaceIsCalledNextPassStillInItsPlace) {
  auto* sleeper = GameObject::Create("A")->AddComponent<Sleeper>("a");
  auto* other = GameObject::Create("B")->AddComponent<Sleeper>("b");
  other->shouldIdle = false;
  // Created last, so by the time it wakes the sleeper the pass has already gone by the sleeper's
  // place.
  auto* waker = GameObject::Create("W")->AddComponent<Waker>();
  Step();
  Journal().clear();
  waker->target = sleeper;
  // The sleeper is idle already, so this changes nothing until Wake lets its Update run again;
  // from then on it stays awake.
  sleeper->shouldIdle = false;
  Step();
  EXPECT_EQ(Journal(), (Lines{"b.Update", "waker.Update"}));
  Journal().clear();
  Step();
  EXPECT_EQ(Journal(), (Lines{"a.Update", "b.Update", "waker.Update"}))
      << "a resumed pause would have come last";
}

}  // namespace
}  // namespace engine_test
