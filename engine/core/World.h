#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DelayedCallQueue.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace tv {

class Scene;
class GameObject;

// The named phases of a frame, in the order they run. Each is the world's own step first, then
// the services of that phase (see below):
//  Input         clocks (unscaled dt capped at maximumDeltaTime, deltaTime = unscaled x
//                timeScale), the input state ages; then Start of every enabled component of an
//                active object not started yet, so Start comes before any FixedUpdate or Update
//  FixedStep     per fixedDeltaTime of game time: FixedUpdate on all, then the services (physics
//                steps and delivers the step's events); time scale 0: no fixed steps
//  Update        Update on all
//  DelayedCalls  delayed calls by name that are due (game time)
//  Routines      routines whose wait is over resume
//  LateUpdate    LateUpdate on all
//  Render        the render hook (a back end when plugged in), then the services (OnPostRender
//                of the live cameras' objects)
//  EndOfFrame    deferred destroys, then a requested scene load; then the services (ad answers
//                handed to the main loop before a quit asked for this frame), then the changed
//                preferences are handed to be written
enum class FramePhase {
  Input,
  FixedStep,
  Update,
  DelayedCalls,
  Routines,
  LateUpdate,
  Render,
  EndOfFrame
};
const char* FramePhaseName(FramePhase p);

// A facility that lives as long as a world and runs in one phase of its frame. Each service class
// states its phase and its place in that phase (kPhase, kOrder), so the order never depends on
// which service was used first. The places taken:
//   FixedStep    0  PhysicsWorld      steps the bodies, delivers trigger and collision events
//   FixedStep   10  Physics2D         2D overlaps
//   Render       0  CameraPostRender  OnPostRender of every live camera's object
//   EndOfFrame   0  AdCallbackQueue   the ad networks' answers that are due
//   EndOfFrame  50  NavMeshWorld      baked navigation surfaces (no step)
//   EndOfFrame 100  QuitAtEndOfFrame  a quit asked for during the frame (it saves: last)
class WorldService {
 public:
  virtual ~WorldService() = default;
  virtual void Run(FramePhase) {}
  virtual void OnReparented(GameObject*) {}  // an object moved to another parent or scene
};

template <class T>
concept PhasedService = std::derived_from<T, WorldService> && requires {
  { T::kPhase } -> std::convertible_to<FramePhase>;
  { T::kOrder } -> std::convertible_to<int>;
};

// Entry points the engine's own types use to drive the world. Only they can make a key, so game
// and content code cannot reach these (a scene gets an object through SceneManager).
class EngineKey {
  EngineKey() = default;
  friend class GameObject;
  friend class Component;
  friend class Behaviour;
  friend class MonoBehaviour;
  friend class Object;
  friend class Transform;
  friend struct SceneManager;
  friend class World;
};

// The engine's world: scenes, objects, the frame, delayed calls, routines. Worlds are made by a
// host (platform/host/Host.h), which also resets class-wide state when one ends. The current
// world is the newest one alive; a world made while another is current stacks over it (its Time
// values put aside) until it ends.
class World {
 public:
  explicit World(Clock* clock = nullptr);  // null: a real clock owned by the world
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static World* TryCurrent();

  Clock& clock() { return *clock_; }
  void Frame();
  bool inFrame() const { return inFrame_; }
  FramePhase phase() const { return phase_; }

  // The world's service of class T, made on first use and placed by its phase and order. Hot
  // paths ask for services every step: a class's slot in a small table answers without hashing.
  template <PhasedService T>
  T& Service() {
    const size_t slot = ServiceSlot<T>();
    if (slot < serviceSlots_.size() && serviceSlots_[slot])
      return static_cast<T&>(*serviceSlots_[slot]);
    T* raw = nullptr;
    if (auto it = services_.find(typeid(T)); it != services_.end()) {
      raw = static_cast<T*>(it->second.get());
    } else {
      auto s = std::make_unique<T>();
      raw = s.get();
      AddService(typeid(T), std::move(s), T::kPhase, T::kOrder);
    }
    RememberService(slot, raw);
    return *raw;
  }
  template <class T>
  T* FindService() {
    const size_t slot = ServiceSlot<T>();
    if (slot < serviceSlots_.size() && serviceSlots_[slot])
      return static_cast<T*>(serviceSlots_[slot]);
    auto it = services_.find(typeid(T));
    if (it == services_.end()) return nullptr;
    RememberService(slot, it->second.get());
    return static_cast<T*>(it->second.get());
  }

  void SetRenderHook(std::function<void()> hook) { renderHook_ = std::move(hook); }

  // The live (enabled, in the order enabled) instances of a class; see LiveInstances.h.
  std::vector<Ref<Component>>& LiveList(std::type_index type) { return live_[type]; }

  // Objects built inside a scope wake (Awake, OnEnable) when the outermost scope ends, so
  // builders set every field first.
  class ConstructionScope {
   public:
    ConstructionScope();
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

   private:
    size_t begin_ = 0;  // where this scope's objects start in the wake list
  };

  // Scenes in load order, the persistent scene last.
  std::vector<Scene*> LoadedScenes() const;
  Scene& persistentScene() { return *scenes_.persistent; }
  Scene* activeScene() const { return scenes_.active; }
  void DontDestroyOnLoad(GameObject* go);
  // Moves a root object to the root of another loaded scene (the persistent one too, as
  // DontDestroyOnLoad). A child, a dead object or an unloaded scene is a logged error.
  bool MoveGameObjectToScene(GameObject* go, Scene* scene);

  // Calls f(GameObject*) depth-first over the loaded scenes in lookup order. Objects pending
  // destruction are skipped; inactive ones too unless includeInactive. f returns false to stop.
  template <class F>
  void ForEachObject(bool includeInactive, F&& f) const;

  // Application events, delivered to every component of the loaded scenes.
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();

  // Run a scene load now (between frames), as the end of a frame would. For tests and start-up.
  // Inside a frame it does nothing: the frame's end runs the load, and unloading now would free
  // components the frame is still walking.
  void FlushSceneLoads() {
    if (!inFrame_) ProcessSceneLoads();
  }

  const std::vector<BuildEntry>& buildList() const { return scenes_.buildList; }
  Scene* FindScene(const std::string& name) const;

  // -- the engine's own types (see EngineKey) --
  GameObject* CreateObject(EngineKey, const std::string& name, Transform* parent);
  void RegisterComponent(EngineKey, Component* c);
  void RequestDestroy(EngineKey, Object* obj, float delay);
  void OnActiveChanged(EngineKey, GameObject* go);
  void OnEnabledChanged(EngineKey, Component* c);
  void Reparent(EngineKey, GameObject* go, GameObject* newParent, Scene* newScene, int index);

  DelayedCallQueue& delayedCalls(EngineKey) { return invokes_; }
  RoutineScheduler& routines(EngineKey) { return routines_; }

  void SetBuildList(EngineKey, std::vector<BuildEntry> list) {
    scenes_.buildList = std::move(list);
  }
  void RequestLoad(EngineKey, std::shared_ptr<AsyncOperation> op);
  bool SetActiveScene(EngineKey, Scene* s);
  int AddSceneLoaded(EngineKey, std::function<void(Scene&, LoadSceneMode)> h);
  void RemoveSceneLoaded(EngineKey, int id);
  void SetAsyncLoadFrames(EngineKey, int n) { scenes_.asyncFrames = n < 1 ? 1 : n; }

 private:
  struct Dispatch;

  // Scene loading's own state (SceneLoading.cpp).
  struct Scenes {
    std::unique_ptr<Scene> persistent;
    std::vector<std::unique_ptr<Scene>> loaded;
    Scene* active = nullptr;
    Scene* building = nullptr;
    int nextHandle = 1;
    std::vector<BuildEntry> buildList;
    std::vector<std::shared_ptr<AsyncOperation>> requests;
    int asyncFrames = 10;
    std::vector<std::pair<int, std::function<void(Scene&, LoadSceneMode)>>> loadedHandlers;
    int nextHandlerId = 1;
  };

  void AddService(std::type_index type, std::unique_ptr<WorldService> s, FramePhase phase,
                  int order);
  static size_t NewServiceSlot();
  template <class T>
  static size_t ServiceSlot() {
    static const size_t slot = NewServiceSlot();
    return slot;
  }
  void RememberService(size_t slot, WorldService* s) {
    if (slot >= serviceSlots_.size()) serviceSlots_.resize(slot + 1, nullptr);
    serviceSlots_[slot] = s;
  }
  void RunServices(FramePhase p);
  void EnterPhase(FramePhase p) { phase_ = p; }
  void AdvanceClocks();
  void RunStarts();
  void RunFixedSteps();
  void ProcessDestroys();
  void ProcessSceneLoads();
  void Wake(Component* c);
  void Teardown(GameObject* go);
  void ForgetTree(GameObject* go);
  void CompactDispatch();
  static void NoteEnd(const Component* c);
  static void NoteEndTree(const GameObject* g);
  void UnloadScene(Scene* s);
  void UnloadSceneObjects(Scene* s);
  Scene* BuildScene(int buildIndex, LoadSceneMode mode);
  void SetActiveRecursive(GameObject* go, bool parentActive);
  void Deactivated(Component* c);
  void MoveToParent(GameObject* go, GameObject* newParent, Scene* newScene, int index);

  World* below_ = nullptr;  // the world that was current when this one was made
  TimeState belowTime_;     // its Time values, handed back when this world ends

  std::unique_ptr<Clock> ownedClock_;
  Clock* clock_;
  double lastMono_ = 0;
  double startMono_ = 0;
  double fixedAccumulator_ = 0;
  bool inFrame_ = false;
  FramePhase phase_ = FramePhase::Input;

  struct Placed {
    WorldService* service;
    FramePhase phase;
    int order;
  };
  std::unordered_map<std::type_index, std::unique_ptr<WorldService>> services_;
  std::vector<WorldService*> serviceSlots_;  // by ServiceSlot<T>(); null until first asked
  std::vector<Placed> servicesByPhase_;      // sorted by (phase, order)
  std::function<void()> renderHook_;
  std::unordered_map<std::type_index, std::vector<Ref<Component>>> live_;

  Scenes scenes_;

  int constructionDepth_ = 0;
  std::vector<Ref<Component>> toWake_;

  unsigned long long nextSeq_ = 1;
  std::unique_ptr<Dispatch> dispatch_;
  std::vector<Ref<Component>> needStart_;

  struct DelayedDestroy {
    ObjectHandle target;
    double due;
  };
  std::vector<ObjectHandle> destroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;

  DelayedCallQueue invokes_;
  RoutineScheduler routines_;
  long long frame_ = 0;
};

template <class F>
void World::ForEachObject(bool includeInactive, F&& f) const {
  struct Rec {
    static bool Go(const GameObject* g, bool inc, F& f) {
      if (g->IsDestroying()) return true;
      if (!inc && !g->activeInHierarchy()) return true;
      if (!f(const_cast<GameObject*>(g))) return false;
      for (auto& ch : g->children())
        if (!Go(ch.get(), inc, f)) return false;
      return true;
    }
  };
  // The loaded scenes in order, then the persistent one (LoadedScenes' order, without its copy:
  // lookups run every step). By index, as a scene list may grow while a callback runs.
  for (size_t i = 0; i < scenes_.loaded.size(); ++i) {
    Scene* s = scenes_.loaded[i].get();
    if (!s->loaded_) continue;
    for (auto& r : s->roots())
      if (!Rec::Go(r.get(), includeInactive, f)) return;
  }
  if (Scene* s = scenes_.persistent.get())
    for (auto& r : s->roots())
      if (!Rec::Go(r.get(), includeInactive, f)) return;
}

// Lookups over the loaded scenes (active objects only), in the order of ForEachObject.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  T* found = nullptr;
  World::Current().ForEachObject(includeInactive, [&](GameObject* g) {
    if (T* t = g->GetComponent<T>()) {
      found = t;
      return false;
    }
    return true;
  });
  return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  World::Current().ForEachObject(includeInactive, [&](GameObject* g) {
    g->AppendComponents(out);
    return true;
  });
  return out;
}

void DontDestroyOnLoad(GameObject* go);
inline void Destroy(Object* obj, float delay = 0.0f) { Object::Destroy(obj, delay); }

}  // namespace tv
