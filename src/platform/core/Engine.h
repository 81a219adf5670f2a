#pragma once
// The loop. One Engine lives at a time (Engine::Current()); it owns the scenes, the scheduler
// and the engine systems. Each frame, in this order:
//   systems' BeginFrame (input) -> a scene load asked for between frames -> Start of components
//   not yet started -> fixed steps (scaled time accumulated in 0.02 s steps, at most
//   maxFixedStepsPerFrame): FixedUpdate, systems' PhysicsStep -> Update -> due timed sequences
//   and named operations (not at time scale 0) -> LateUpdate -> systems' AfterLateUpdate
//   (visibility) -> systems' Draw (windowed only) -> destruction of objects marked for it ->
//   systems' EndFrame -> a scene load asked for during the frame.
// Headless engines step a fixed frame time (Step / StepSeconds), so the same seed and inputs
// give the same run. The destructor destroys every object (OnDestroy runs), then the systems.
//
// The engine is the one root of engine state: what the static facades reach (Time, SceneManager,
// Application, PlayerPrefs, Random, the services and ad stand-ins, the UI registries, Resources)
// lives in systems of the current engine, so a new Engine is a fresh process by construction.
// Calling such a facade with no engine alive is a programming error: it logs and aborts, as
// Current() does (tools that read a save before the game starts build a short-lived engine).
// Static stores of the game register a reset with AddResetHook; every hook runs when an engine
// starts and again when it ends (after its objects are gone, before its systems).
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/ChangeStamps.h"
#include "platform/core/DrawnPoseClock.h"
#include "platform/core/EngineSystem.h"

namespace engine {

class Component;
class GameObject;
class Object;
class Scene;
class Scheduler;
struct ObjectLifetime;

struct EngineOptions {
  bool isHeadless = true;
  // Real seconds per frame of Step (headless runs and tests).
  double frameSeconds = 1.0 / 60.0;
  // Bounds the fixed-step catch-up after a long frame; the remaining time is dropped.
  int maxFixedStepsPerFrame = 17;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The live engine; calling it without one logs and aborts (a programming error).
  static Engine& Current();
  static Engine* TryCurrent();
  // Registers a reset of process-wide game state, run by every engine as it starts and ends.
  // Meant for static initialisers and returns true, so a store's header can say
  //   inline const bool kIsStoreResetWithEngine = Engine::AddResetHook(&Store::ResetState);
  // (in the header, not the .cpp: a static library leaves out an object file nothing calls).
  static bool AddResetHook(void (*reset)());

  const EngineOptions& options() const { return options_; }
  bool isHeadless() const { return options_.isHeadless; }

  void Step(int frames = 1);
  // Enough frames of options().frameSeconds to cover seconds of real time.
  void StepSeconds(double seconds);
  void RunFrame(double realDeltaSeconds);
  // Loads at once (start-up, tests), handing settings to the builder (see SceneManager). False
  // when the name is unknown or a builder is running.
  bool LoadSceneNow(const std::string& name, std::any settings = {});
  bool isBuildingScene() const { return isBuildingScene_; }

  Scene& activeScene() { return *activeScene_; }
  Scene& dontDestroyScene() { return *keptScene_; }
  Scheduler& scheduler() { return *scheduler_; }
  // Every game object's change stamp (see ChangeStamps), kept by its Transform.
  ChangeStamps& changeStamps() { return changeStamps_; }
  // What the transforms' drawn poses are keyed on (see Transform::SetDrawnPose).
  DrawnPoseClock& drawnPoseClock() { return drawnPoseClock_; }
  // Moves whenever an object joins or leaves a scene's tag lists (see Scene::TaggedObjects), so
  // an index built from those lists knows when to build itself again.
  uint64_t tagListRevision() const { return tagListRevision_; }
  // Objects of both scenes that are not destroyed.
  int liveObjectCount() const;

  template <class T>
  T& GetSystem();
  template <class T>
  T* FindSystem() const;

 private:
  friend class Component;
  friend class GameObject;
  friend class Object;
  friend class Scene;
  friend class SceneManager;

  struct SystemEntry {
    std::unique_ptr<EngineSystem> system;
    int priority;
    size_t slot;
  };
  enum HookList { kUpdateList = 0, kFixedUpdateList = 1, kLateUpdateList = 2 };

  // A small index per system type, handed out on first use, so the facades reach their system
  // without a search.
  static size_t NextSystemSlot();
  template <class T>
  static size_t SlotOf() {
    static const size_t slot = NextSystemSlot();
    return slot;
  }
  static void RunResetHooks();
  EngineSystem* FindSystemBySlot(size_t slot) const {
    return slot < systemsBySlot_.size() ? systemsBySlot_[slot] : nullptr;
  }
  void AddSystem(size_t slot, std::unique_ptr<EngineSystem> system);
  template <class Hook>
  void ForEachSystem(Hook hook);

  // Component bookkeeping, driven by Component::RefreshLiveState.
  void OnComponentLive(Component* component);
  void OnComponentNotLive(Component* component);
  void AddToHookLists(Component* component);
  void RemoveFromHookLists(Component* component);
  void RemoveFromHookList(Component* component, int list);
  void SetHookIdle(Component* component, int list, bool isIdle);
  void RunHookList(HookList list);
  void CompactHookList(HookList list);
  void DeferAwake(Component* component);

  void RunStarts();
  // Tells the active objects "OnApplicationPause" when Application::isPaused() changed.
  void AnnounceApplicationPause();
  void RunFixedSteps(double scaledDelta);
  void MarkForDestroy(Object* object, double delaySeconds);
  void DestroyMarked();
  // Destroys everything marked so far, and what their OnDestroy marks in turn.
  void DestroyMarkedNow();
  void DestroyGameObjectNow(GameObject* object);
  void DestroyComponentNow(Component* component);
  void DestroyAllIn(Scene& scene);
  void RequestSceneLoad(const std::string& name, std::any settings);
  void LoadPendingScene();

  static Engine* current_;

  EngineOptions options_;
  // Before the scenes: their transforms give their slots back as they go.
  ChangeStamps changeStamps_;
  DrawnPoseClock drawnPoseClock_;
  std::unique_ptr<Scene> activeScene_;
  std::unique_ptr<Scene> keptScene_;
  std::unique_ptr<Scheduler> scheduler_;
  std::vector<SystemEntry> systems_;
  std::vector<EngineSystem*> systemsBySlot_;
  std::vector<EngineSystem*> systemOrder_;
  std::vector<EngineSystem*> systemScratch_;
  std::vector<Component*> hookLists_[3];
  // Beside each list entry, whether its component is idle (Component::SetHookIdle): a pass
  // skips it on this byte alone, without reaching into a crowd's scattered memory.
  std::vector<uint8_t> hookIdle_[3];
  int hookHoles_[3] = {0, 0, 0};
  int hookPassDepth_ = 0;
  std::vector<Component*> pendingStarts_;
  std::vector<Component*> deferredAwakes_;
  std::vector<Object*> markedForDestroy_;
  struct DelayedDestroy {
    Object* object;
    // Guards object: the target may be gone before the delay ends.
    std::shared_ptr<const ObjectLifetime> lifetime;
    double due;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  std::string pendingSceneLoad_;
  std::any pendingSceneSettings_;
  bool isBuildingScene_ = false;
  bool isTearingDown_ = false;
  double fixedAccumulator_ = 0.0;
  uint64_t tagListRevision_ = 0;
  // Application::isPaused() as last announced.
  bool isApplicationPaused_ = false;
};

template <class T>
T& Engine::GetSystem() {
  const size_t slot = SlotOf<T>();
  if (EngineSystem* existing = FindSystemBySlot(slot)) return static_cast<T&>(*existing);
  auto created = std::make_unique<T>();
  T& system = *created;
  AddSystem(slot, std::move(created));
  return system;
}

template <class T>
T* Engine::FindSystem() const {
  return static_cast<T*>(FindSystemBySlot(SlotOf<T>()));
}

}  // namespace engine
