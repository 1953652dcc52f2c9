#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"

namespace tv {

class Scene;
class GameObject;
struct RoutineEntry;

// A facility that lives as long as a world and takes part in its frame (physics, audio, ...).
class WorldService {
 public:
  virtual ~WorldService() = default;
  virtual void FixedStep() {}   // after FixedUpdate of every fixed step: step and deliver events
  virtual void EndOfFrame() {}  // after deferred destroys and scene loads
  virtual void OnReparented(GameObject*) {}  // an object moved to another parent or scene
};

// The engine's world: scenes, the frame, delayed calls, routines. One current world at a time.
//
// Frame order:
//  1. clocks: unscaled dt (capped), deltaTime = unscaled x timeScale
//  2. Start for every enabled component of an active object not started yet
//  3. fixed steps (FixedUpdate, services' FixedStep), then Update
//  4. due delayed calls, then routines resume
//  5. LateUpdate
//  6. render hook, then OnPostRender
//  7. deferred destroys, then a requested scene load; services' EndOfFrame; preferences saved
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

  template <class T>
  T& Service() {
    auto it = services_.find(typeid(T));
    if (it == services_.end()) {
      auto s = std::make_unique<T>();
      T* raw = s.get();
      serviceOrder_.push_back(raw);
      services_.emplace(typeid(T), std::move(s));
      return *raw;
    }
    return static_cast<T&>(*it->second);
  }
  template <class T>
  T* FindService() {
    auto it = services_.find(typeid(T));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  void SetRenderHook(std::function<void()> hook) { renderHook_ = std::move(hook); }
  // Cameras register here so their objects' components get OnPostRender after each render.
  void AddCamera(Component* cam);
  void RemoveCamera(Component* cam);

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
  Scene& persistentScene() { return *persistent_; }
  Scene* activeScene() const { return active_; }
  void DontDestroyOnLoad(GameObject* go);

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

  // -- used by the engine's own types --
  GameObject* CreateObject(const std::string& name, Transform* parent);
  void RegisterComponent(Component* c);
  void RequestDestroy(Object* obj, float delay);
  void OnActiveChanged(GameObject* go);
  void OnEnabledChanged(Component* c);
  void Reparent(GameObject* go, GameObject* newParent, Scene* newScene, int index);

  void Invoke(MonoBehaviour* target, const std::string& method, float delay, float period);
  void CancelInvoke(MonoBehaviour* target, const std::string* method);
  bool IsInvoking(const MonoBehaviour* target, const std::string* method) const;
  Coroutine StartCoroutine(MonoBehaviour* owner, Routine r);
  void StopCoroutine(Coroutine c);
  void StopAllCoroutines(const MonoBehaviour* owner);
  void StopCoroutinesOf(const GameObject* go);

  void SetBuildList(std::vector<BuildEntry> list) { buildList_ = std::move(list); }
  const std::vector<BuildEntry>& buildList() const { return buildList_; }
  void RequestLoad(std::shared_ptr<AsyncOperation> op);
  Scene* FindScene(const std::string& name) const;
  bool SetActiveScene(Scene* s);
  int AddSceneLoaded(std::function<void(Scene&, LoadSceneMode)> h);
  void RemoveSceneLoaded(int id);
  void SetAsyncLoadFrames(int n) { asyncFrames_ = n < 1 ? 1 : n; }
  Scene* buildingScene() const { return building_; }

 private:
  struct Dispatch;
  struct InvokeEntry {
    Ref<MonoBehaviour> target;
    const OpInfo* op;
    double due;
    double period;
    unsigned long long seq;
    bool cancelled;
  };

  void RunStarts();
  void RunFixedSteps();
  void RunInvokes();
  void RunRoutines();
  void ProcessDestroys();
  void ProcessSceneLoads();
  void MergePending();
  void Wake(Component* c);
  void Teardown(GameObject* go);
  void ForgetTree(GameObject* go);
  void DestroyAllRoutines();
  void UnloadScene(Scene* s);
  void UnloadSceneObjects(Scene* s);
  Scene* BuildScene(int buildIndex, LoadSceneMode mode);
  void SetActiveRecursive(GameObject* go, bool parentActive);
  void Deactivated(Component* c);

  std::unique_ptr<Clock> ownedClock_;
  Clock* clock_;
  double lastMono_ = 0;
  double startMono_ = 0;
  double fixedAccumulator_ = 0;
  bool inFrame_ = false;

  std::unordered_map<std::type_index, std::unique_ptr<WorldService>> services_;
  std::vector<WorldService*> serviceOrder_;
  std::function<void()> renderHook_;
  std::vector<Ref<Component>> cameras_;

  std::unique_ptr<Scene> persistent_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_ = nullptr;
  Scene* building_ = nullptr;
  int nextSceneHandle_ = 1;
  std::vector<BuildEntry> buildList_;
  std::vector<std::shared_ptr<AsyncOperation>> loads_;
  int asyncFrames_ = 10;
  std::vector<std::pair<int, std::function<void(Scene&, LoadSceneMode)>>> sceneLoaded_;
  int nextHandlerId_ = 1;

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

  std::vector<InvokeEntry> invokes_;  // binary heap on (due, seq)
  unsigned long long invokeSeq_ = 0;

  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  unsigned long long routineSeq_ = 0;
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
  for (Scene* s : LoadedScenes())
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
    for (T* t : g->GetComponents<T>()) out.push_back(t);
    return true;
  });
  return out;
}

void DontDestroyOnLoad(GameObject* go);
inline void Destroy(Object* obj, float delay = 0.0f) { Object::Destroy(obj, delay); }

}  // namespace tv
