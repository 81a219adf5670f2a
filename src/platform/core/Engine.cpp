/*
 * Drives the frame loop and the life of scenes, components and systems. Components that go live
 * queue for Start, then enter the per-hook lists that each frame walks; destroyed ones are only
 * marked, and go at a fixed point late in the frame. Handlers may create, disable or destroy
 * things while the engine is walking its own containers, so the code leaves holes, walks by index,
 * or moves a list out before using it. Scene loads asked for with RequestSceneLoad wait for one of
 * two points in the frame.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <any>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <stdexcept>

#include "platform/core/Application.h"
#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RequiredFieldAudit.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"

namespace engine {
namespace {

// In seconds: a time that rounding left just short of its target counts as reached.
constexpr double kTimeTolerance = 1e-6;
// A scene whose OnDestroy handlers keep creating objects is cut off after this many rounds.
constexpr int kMaxUnloadRounds = 8;
// How many components ahead a hook pass asks for the next one's memory.
constexpr size_t kHookPrefetchDistance = 4;

uint8_t HookBit(int list) { return HookBit(static_cast<FrameHook>(list)); }

// Filled by static initialisers before main and only read afterwards.
std::vector<void (*)()>& ResetHooks() {
  // Built on first use, so a static initialiser in another source file can register a hook
  // whatever the order they run in. That order also decides the order of the hooks, so no hook may
  // count on another having run.
  static std::vector<void (*)()> hooks;
  return hooks;
}

}  // namespace

Engine* Engine::current_ = nullptr;

Engine::Engine(EngineOptions options)
    : options_(options),
      activeScene_(std::make_unique<Scene>("")),
      keptScene_(std::make_unique<Scene>("DontDestroyOnLoad")),
      scheduler_(std::make_unique<Scheduler>()) {
  // Throwing here means this object's destructor never runs, so current_ goes on pointing at the
  // engine that is alive.
  if (current_) {
    throw std::logic_error("engine::Engine: another engine is still alive; one at a time");
  }
  // Written as a negation so that NaN falls back to the default too, along with zero and negative
  // values.
  if (!(options_.frameSeconds > 0.0)) options_.frameSeconds = 1.0 / 60.0;
  options_.maxFixedStepsPerFrame = std::max(options_.maxFixedStepsPerFrame, 1);
  current_ = this;
  // After current_ is set, so a hook can already reach this engine.
  RunResetHooks();
}

// Tears down in dependency order: objects first, while scheduler and systems still work for their
// handlers, then the scheduler's entries, the reset hooks, the scenes and the systems. current_
// stays set throughout, because destructors may still call Current().
Engine::~Engine() {
  isTearingDown_ = true;
  pendingSceneLoad_.clear();
  pendingSceneSettings_.reset();
  for (int round = 0; round < kMaxUnloadRounds; ++round) {
    if (activeScene_->objectCount() == 0 && keptScene_->objectCount() == 0) break;
    DestroyAllIn(*activeScene_);
    DestroyAllIn(*keptScene_);
  }
  scheduler_->Clear();
  // The scenes are empty but still there: a hook may look for objects.
  RunResetHooks();
  activeScene_.reset();
  keptScene_.reset();
  // Systems go last, newest first: components and older systems may still use them above. A
  // system recreated by a destructor here joins the back and goes next.
  while (!systems_.empty()) {
    // The system leaves every table before its destructor runs. A lookup made from that destructor
    // then finds no half-destroyed system, and one it creates can be added to systems_ without
    // disturbing this entry.
    std::unique_ptr<EngineSystem> last = std::move(systems_.back().system);
    systemsBySlot_[systems_.back().slot] = nullptr;
    systems_.pop_back();
    systemOrder_.clear();
    last.reset();
  }
  current_ = nullptr;
}

bool Engine::AddResetHook(void (*reset)()) {
  if (reset != nullptr) ResetHooks().push_back(reset);
  return true;
}

void Engine::RunResetHooks() {
  for (void (*reset)() : ResetHooks()) reset();
}

size_t Engine::NextSystemSlot() {
  // The number belongs to the process, not to an engine: a system type keeps its slot across
  // engines, and each engine grows its own table to fit.
  static std::atomic<size_t> next{0};
  return next++;
}

Engine& Engine::Current() {
  if (!current_) {
    Log::Write("engine::Engine::Current() called with no engine alive");
    std::abort();
  }
  return *current_;
}

Engine* Engine::TryCurrent() { return current_; }

int Engine::liveObjectCount() const {
  int count = 0;
  for (const Scene* scene : {activeScene_.get(), keptScene_.get()}) {
    for (const auto& object : scene->objects()) count += object->isAlive() ? 1 : 0;
  }
  return count;
}

// Rebuilds the call order from systems_, which is in creation order; the stable sort then keeps
// that order among equal priorities. Systems A, B and C created with priorities 0, -10 and 0 are
// called as B, A, C.
void Engine::AddSystem(size_t slot, std::unique_ptr<EngineSystem> system) {
  int priority = system->priority();
  if (systemsBySlot_.size() <= slot) systemsBySlot_.resize(slot + 1, nullptr);
  systemsBySlot_[slot] = system.get();
  systems_.push_back(SystemEntry{std::move(system), priority, slot});
  systemOrder_.clear();
  for (const SystemEntry& entry : systems_) systemOrder_.push_back(entry.system.get());
  std::stable_sort(systemOrder_.begin(), systemOrder_.end(),
                   [this](EngineSystem* a, EngineSystem* b) {
                     auto priorityOf = [this](EngineSystem* s) {
                       for (const SystemEntry& e : systems_) {
                         if (e.system.get() == s) return e.priority;
                       }
                       return 0;
                     };
                     return priorityOf(a) < priorityOf(b);
                   });
}

template <class Hook>
void Engine::ForEachSystem(Hook hook) {
  // A hook may create systems; those join from the next hook on.
  systemScratch_ = systemOrder_;
  for (EngineSystem* system : systemScratch_) hook(*system);
}

void Engine::Step(int frames) {
  for (int i = 0; i < frames; ++i) RunFrame(options_.frameSeconds);
}

void Engine::StepSeconds(double seconds) {
  if (!(seconds > 0.0)) return;
  // Rounds up to whole frames: at 1/60 s, 0.06 s is 3.6 frames and gives 4. The small subtraction
  // keeps a quotient such as 3.0000000000001 from costing a fourth frame.
  Step(static_cast<int>(std::ceil(seconds / options_.frameSeconds - 1e-9)));
}

void Engine::RunFrame(double realDeltaSeconds) {
  Time::AdvanceFrame(realDeltaSeconds);
  ForEachSystem([](EngineSystem& s) { s.BeginFrame(); });
  if (Application::isPaused() != isApplicationPaused_) AnnounceApplicationPause();
  // Before RunStarts, so the new scene's components get Start and their first Update in this same
  // frame.
  if (!pendingSceneLoad_.empty()) LoadPendingScene();
  RunStarts();
  RunFixedSteps(Time::deltaTime());
  RunHookList(kUpdateList);
  if (Time::timeScale() > 0.0f) scheduler_->RunDue(Time::timeAsDouble(), Time::frameCount());
  RunHookList(kLateUpdateList);
  ForEachSystem([](EngineSystem& s) { s.AfterLateUpdate(); });
  if (!options_.isHeadless) ForEachSystem([](EngineSystem& s) { s.Draw(); });
  DestroyMarked();
  ForEachSystem([](EngineSystem& s) { s.EndFrame(); });
  // Objects marked this frame are already gone here. The new scene's components get their Start in
  // the next frame.
  if (!pendingSceneLoad_.empty()) LoadPendingScene();
}

void Engine::AnnounceApplicationPause() {
  // Recorded before the broadcast: if a handler switches the pause back, the next frame sees a
  // difference again and announces it.
  isApplicationPaused_ = Application::isPaused();
  const std::any paused = isApplicationPaused_;
  for (Scene* scene : {activeScene_.get(), keptScene_.get()}) {
    for (GameObject* root : scene->GetRootGameObjects()) {
      if (!root->activeInHierarchy()) continue;
      root->BroadcastMessage(Application::kPauseMessage, paused,
                             SendMessageOptions::kDontRequireReceiver);
    }
  }
}

void Engine::RunStarts() {
  // Start may enable more components; they start in this same pass.
  for (size_t i = 0; i < pendingStarts_.size(); ++i) {
    Component* component = pendingStarts_[i];
    if (!component) continue;
    // Cleared even when the component is skipped below; otherwise one disabled before its Start
    // could never queue again.
    component->isPendingStart_ = false;
    if (!component->isLive_ || component->isStarted_) continue;
    // Set before the call, so a component that disables and enables itself inside Start goes to
    // the hook lists and is not queued for a second Start.
    component->isStarted_ = true;
    component->Start();
    if (component->isLive_) AddToHookLists(component);
  }
  pendingStarts_.clear();
}

void Engine::RunFixedSteps(double /*scaledDelta*/) {
  const double step = Time::fixedDeltaTime();
  const double now = Time::timeAsDouble();
  int steps = 0;
  // With fixed time at 1.00, a step of 0.02 and now at 1.05, this runs the steps to 1.02 and 1.04;
  // 1.06 lies ahead and waits for a later frame.
  while (Time::fixedTimeAsDouble() + step <= now + kTimeTolerance) {
    // Reached only when yet another step is due. With a cap of 17 and 0.02 s steps, a frame of 1 s
    // simulates 0.34 s and drops the rest, so one slow frame cannot make the following ones slower
    // still.
    if (steps == options_.maxFixedStepsPerFrame) {
      Time::SkipFixedStepsTo(now);
      break;
    }
    Time::EnterFixedStep(Time::fixedTimeAsDouble() + step);
    RunHookList(kFixedUpdateList);
    ForEachSystem([step](EngineSystem& s) { s.PhysicsStep(static_cast<float>(step)); });
    Time::LeaveFixedStep();
    ++steps;
  }
}

// A component going live or not changes what its object draws and is seen as: the object's
// change stamp moves for the passes that keep what they read of it.
void Engine::OnComponentLive(Component* component) {
  component->transform()->BumpChangeStamp();
  if (component->isStarted_) {
    AddToHookLists(component);
  } else if (!component->isPendingStart_) {
    // The flag keeps a component to one entry in the queue, however often it is toggled before its
    // Start.
    component->isPendingStart_ = true;
    pendingStarts_.push_back(component);
  }
}

// Leaves any entry in pendingStarts_ where it is: RunStarts skips components that are not live,
// and one that is live again by then still gets its Start from that entry.
void Engine::OnComponentNotLive(Component* component) {
  component->transform()->BumpChangeStamp();
  RemoveFromHookLists(component);
}

// Enters the component in the lists of hooks that are neither absent nor paused. A slot of 0 or
// more means it is already listed, so repeated calls add nothing. The slot is its index in both
// hookLists_ and hookIdle_, which must grow and shrink together.
void Engine::AddToHookLists(Component* component) {
  for (int list = 0; list < 3; ++list) {
    if (((component->absentHooks_ | component->pausedHooks_) & HookBit(list)) ||
        component->hookSlots_[list] >= 0) {
      continue;
    }
    component->hookSlots_[list] = static_cast<int>(hookLists_[list].size());
    hookLists_[list].push_back(component);
    hookIdle_[list].push_back(0);
  }
}

void Engine::RemoveFromHookLists(Component* component) {
  for (int list = 0; list < 3; ++list) RemoveFromHookList(component, list);
}

void Engine::RemoveFromHookList(Component* component, int list) {
  const int slot = component->hookSlots_[list];
  if (slot < 0) return;
  // A hole, not an erase: a pass over this list may be running.
  hookLists_[list][static_cast<size_t>(slot)] = nullptr;
  hookIdle_[list][static_cast<size_t>(slot)] = 0;
  // -1 marks it as unlisted, which makes a second removal do nothing.
  component->hookSlots_[list] = -1;
  component->idleHooks_ &= static_cast<uint8_t>(~HookBit(list));
  ++hookHoles_[list];
}

// Keeps the list's byte and the component's own bit in step. A component outside the list is left
// alone, and leaving the list clears the mark, so a component that joins again starts out awake.
void Engine::SetHookIdle(Component* component, int list, bool isIdle) {
  const int slot = component->hookSlots_[list];
  if (slot < 0) return;
  hookIdle_[list][static_cast<size_t>(slot)] = isIdle ? 1 : 0;
  if (isIdle) {
    component->idleHooks_ |= HookBit(list);
  } else {
    component->idleHooks_ &= static_cast<uint8_t>(~HookBit(list));
  }
}

void Engine::RunHookList(HookList list) {
  // Counts passes over all three lists, so that a pass started from within another leaves its
  // holes alone. Compacting moves entries and would shift those a running pass has yet to reach.
  ++hookPassDepth_;
  auto& components = hookLists_[list];
  // Read at each entry, not before the pass: a component woken during the pass is still called
  // in it when its place lies ahead, as it would have been had it never idled.
  const auto& idle = hookIdle_[list];
  // Components joining during the pass wait for the next one.
  const size_t count = components.size();
  // Entries are never removed during a pass, only nulled, so count stays within the list.
  for (size_t i = 0; i < count; ++i) {
    // A crowd's components lie all over the heap: asking for one a few calls ahead lets its
    // first cache line arrive while the current one runs.
    const size_t ahead = i + kHookPrefetchDistance;
    if (ahead < count && !idle[ahead]) __builtin_prefetch(components[ahead]);
    if (idle[i]) continue;
    Component* component = components[i];
    if (!component) continue;
    try {
      switch (list) {
        case kUpdateList:
          component->Update();
          break;
        case kFixedUpdateList:
          component->FixedUpdate();
          break;
        case kLateUpdateList:
          component->LateUpdate();
          break;
      }
    } catch (const std::exception& e) {
      // One failing component does not stop the others; it stays in the list and is called again
      // in the next pass.
      Log::Write("Exception in a component of '" + component->gameObject()->name() +
                 "': " + e.what());
    }
  }
  --hookPassDepth_;
  if (hookPassDepth_ == 0) CompactHookList(list);
}

// Closes the holes in place and keeps the call order: A, hole, B, C becomes A, B, C, with B's slot
// going from 2 to 1. kept never overtakes i, so no entry is overwritten before it is read.
void Engine::CompactHookList(HookList list) {
  auto& components = hookLists_[list];
  if (hookHoles_[list] == 0) return;
  auto& idle = hookIdle_[list];
  size_t kept = 0;
  for (size_t i = 0; i < components.size(); ++i) {
    Component* component = components[i];
    if (!component) continue;
    component->hookSlots_[list] = static_cast<int>(kept);
    idle[kept] = idle[i];
    components[kept++] = component;
  }
  components.resize(kept);
  idle.resize(kept);
  hookHoles_[list] = 0;
}

void Engine::DeferAwake(Component* component) { deferredAwakes_.push_back(component); }

void Engine::MarkForDestroy(Object* object, double delaySeconds) {
  if (delaySeconds > 0.0) {
    // A delayed object is not marked yet, so it lives on normally until DestroyMarked finds its
    // time has come.
    delayedDestroys_.push_back(
        DelayedDestroy{object, object->lifetime(), Time::timeAsDouble() + delaySeconds});
    return;
  }
  if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
    // The flag keeps an object from being listed twice when it is destroyed more than once in a
    // frame.
    if (gameObject->isMarkedForDestroy_) return;
    gameObject->isMarkedForDestroy_ = true;
    // Being marked counts as a visible change, so passes that cache what they read of the object
    // look again.
    gameObject->transform()->BumpChangeStamp();
  } else if (auto* component = dynamic_cast<Component*>(object)) {
    if (component == component->gameObject()->transform()) {
      Log::Write("Destroying the Transform of '" + component->gameObject()->name() +
                 "' is not allowed; destroy the game object instead");
      return;
    }
    if (component->isMarkedForDestroy_) return;
    component->isMarkedForDestroy_ = true;
  }
  markedForDestroy_.push_back(object);
}

void Engine::DestroyMarked() {
  const double now = Time::timeAsDouble();
  std::vector<DelayedDestroy> waiting;
  for (const DelayedDestroy& entry : delayedDestroys_) {
    // Asked of the shared lifetime record, because the object pointer may already dangle.
    if (!entry.lifetime->isAlive) continue;
    if (entry.due <= now + kTimeTolerance) {
      // With no delay this only adds to markedForDestroy_, so the list being walked here does not
      // change.
      MarkForDestroy(entry.object, 0.0);
    } else {
      waiting.push_back(entry);
    }
  }
  delayedDestroys_ = std::move(waiting);
  // Most frames destroy nothing; the scenes are not even scanned then.
  if (markedForDestroy_.empty()) return;
  DestroyMarkedNow();
}

void Engine::DestroyMarkedNow() {
  // Handlers may destroy more; they go in this same pass.
  while (!markedForDestroy_.empty()) {
    // Taken out first because handlers add to markedForDestroy_ while the batch is walked; the
    // outer loop then picks up what they added.
    std::vector<Object*> batch = std::move(markedForDestroy_);
    markedForDestroy_.clear();
    for (Object* object : batch) {
      // An object can die earlier in the same batch, as a child of another one. Dead objects are
      // cleared from the scenes only after the last batch, so the pointer can still be asked.
      if (!object->isAlive()) continue;
      if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        DestroyGameObjectNow(gameObject);
      } else {
        DestroyComponentNow(static_cast<Component*>(object));
      }
    }
  }
  activeScene_->RemoveDead();
  keptScene_->RemoveDead();
}

namespace {

std::vector<Component*> ComponentsOf(const GameObject& object) {
  // A copy, since OnDisable or OnDestroy may add components and so move the object's own vector.
  std::vector<Component*> components;
  for (const auto& component : object.components()) components.push_back(component.get());
  return components;
}

}  // namespace

// Works in three passes over the whole subtree: disable everything, call OnDestroy, then mark
// everything dead. A handler can therefore still reach parents, children and siblings that are
// going with it.
void Engine::DestroyGameObjectNow(GameObject* root) {
  // Grows while it is walked, parents before children: a root with children A and B, where A has a
  // child C, gives root, A, B, C.
  std::vector<GameObject*> subtree{root};
  for (size_t i = 0; i < subtree.size(); ++i) {
    for (Transform* child : subtree[i]->transform()->children_) {
      subtree.push_back(child->gameObject());
    }
  }
  for (GameObject* object : subtree) {
    object->isMarkedForDestroy_ = true;
    object->transform()->BumpChangeStamp();
    for (Component* component : ComponentsOf(*object)) {
      if (!component->isLive_) continue;
      // Cleared before the handler, so OnDisable already sees the component as not live and out of
      // the hook lists.
      component->isLive_ = false;
      OnComponentNotLive(component);
      component->OnDisable();
    }
  }
  for (GameObject* object : subtree) {
    for (Component* component : ComponentsOf(*object)) {
      // A component that never awoke gets no OnDestroy.
      if (component->isAwake_ && component->isAlive()) component->OnDestroy();
    }
  }
  for (GameObject* object : subtree) {
    for (Component* component : ComponentsOf(*object)) {
      // Only after the handlers, which may themselves have started sequences or invokes on the
      // component.
      scheduler_->StopAll(component);
      scheduler_->CancelAllInvokes(component);
      RemoveFromHookLists(component);
      // Nulled, not erased, because RunStarts may be walking this queue by index.
      std::replace(pendingStarts_.begin(), pendingStarts_.end(), component,
                   static_cast<Component*>(nullptr));
      component->isLive_ = false;
      component->MarkDead();
    }
    object->MarkDead();
  }
  // Only the root has a parent that survives; below it, parent and child die together.
  root->transform()->DetachFromParent();
}

// The same steps as for a whole object, for one component whose owner lives on.
void Engine::DestroyComponentNow(Component* component) {
  if (component->isLive_) {
    component->isLive_ = false;
    OnComponentNotLive(component);
    component->OnDisable();
  }
  if (component->isAwake_) component->OnDestroy();
  scheduler_->StopAll(component);
  scheduler_->CancelAllInvokes(component);
  RemoveFromHookLists(component);
  std::replace(pendingStarts_.begin(), pendingStarts_.end(), component,
               static_cast<Component*>(nullptr));
  component->MarkDead();
  GameObject* owner = component->gameObject();
  auto& owned = owner->components_;
  auto it = std::find_if(owned.begin(), owned.end(),
                         [component](const auto& c) { return c.get() == component; });
  // Ends the owner's hold on the component, so it must come last: nothing may touch the pointer
  // after it.
  if (it != owned.end()) owned.erase(it);
}

// Marks first and destroys afterwards, so no handler runs while the scene's object list is being
// walked.
void Engine::DestroyAllIn(Scene& scene) {
  for (GameObject* root : scene.GetRootGameObjects()) MarkForDestroy(root, 0.0);
  // Children whose root lives in the other scene (after DontDestroyOnLoad) are roots here.
  for (const auto& object : scene.objects()) {
    Transform* parent = object->transform()->parent();
    if (object->isAlive() && parent && parent->gameObject()->scene() != &scene) {
      MarkForDestroy(object.get(), 0.0);
    }
  }
  DestroyMarkedNow();
}

void Engine::RequestSceneLoad(const std::string& name, std::any settings) {
  // One request is held at a time: a later one in the same frame replaces both the name and the
  // settings.
  pendingSceneLoad_ = name;
  pendingSceneSettings_ = std::move(settings);
}

void Engine::LoadPendingScene() {
  // The request is taken out before loading, so one made by a handler or builder during the load
  // is kept for the next loading point.
  std::string name = std::move(pendingSceneLoad_);
  pendingSceneLoad_.clear();
  std::any settings = std::move(pendingSceneSettings_);
  pendingSceneSettings_.reset();
  LoadSceneNow(name, std::move(settings));
}

bool Engine::LoadSceneNow(const std::string& name, std::any settings) {
  // A builder asking for a load is a fault of ours; LoadScene from a builder waits instead.
  if (!BRINE_ASSERT(!isBuildingScene_,
                    "SceneManager: cannot load '" + name + "' while a scene builder runs")) {
    return false;
  }
  // Looked up before anything is unloaded, so an unknown name leaves the current scene as it was.
  const SceneManager::Builder* found = SceneManager::FindBuilder(name);
  if (!found) {
    Log::Write("SceneManager.LoadScene: no scene named '" + name + "' is registered");
    return false;
  }
  // A copy: the builder may register scenes (and so move the registry's storage).
  SceneManager::Builder builder = *found;
  for (int round = 0; round < kMaxUnloadRounds && activeScene_->objectCount() > 0; ++round) {
    DestroyAllIn(*activeScene_);
  }
  // Comes after the old objects' OnDestroy calls and before the new scene exists.
  ForEachSystem([](EngineSystem& s) { s.OnSceneUnloaded(); });
  activeScene_ = std::make_unique<Scene>(name);
  isBuildingScene_ = true;
  try {
    builder(settings);
  } catch (const std::exception& e) {
    Log::Error("Scene '" + name + "' builder failed: " + e.what() + "; keeping what it built");
  }
  isBuildingScene_ = false;
  // Before Awake: a component that cannot work without a field must not start without it.
  RequiredFieldAudit::Report(name, RequiredFieldAudit::Run(*activeScene_));
  // Components deferred during the build come to life only now, when the whole scene stands and
  // they can find one another. The list is moved out first, since code run by RefreshLiveState
  // could add to it.
  std::vector<Component*> deferred = std::move(deferredAwakes_);
  deferredAwakes_.clear();
  for (Component* component : deferred) component->RefreshLiveState();
  return true;
}

}  // namespace engine
