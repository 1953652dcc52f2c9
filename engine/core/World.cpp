#include "engine/core/World.h"

#include <atomic>

#include <fmt/format.h>

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/io/Debug.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/SaveWriter.h"
#include "engine/time/Time.h"

namespace tv {
namespace {
World* g_current = nullptr;
}  // namespace

const char* FramePhaseName(FramePhase p) {
  switch (p) {
    case FramePhase::Input:
      return "Input";
    case FramePhase::FixedStep:
      return "FixedStep";
    case FramePhase::Update:
      return "Update";
    case FramePhase::DelayedCalls:
      return "DelayedCalls";
    case FramePhase::Routines:
      return "Routines";
    case FramePhase::LateUpdate:
      return "LateUpdate";
    case FramePhase::Render:
      return "Render";
    case FramePhase::EndOfFrame:
      return "EndOfFrame";
  }
  return "?";
}

// Per-hook lists of components, sorted by execution order then creation. Components made during a
// frame wait in `pending` and join at the next frame's start; dead ones leave at the frame's end.
struct World::Dispatch {
  std::vector<Component*> lists[3];
  std::vector<Component*> pending;
  bool dirty = false;

  static bool Less(const Component* a, const Component* b) {
    const int oa = a->GetType().executionOrder(), ob = b->GetType().executionOrder();
    return oa != ob ? oa < ob : a->seq_ < b->seq_;
  }

  static bool Has(const ClassInfo& ci, int hook) {
    return hook == 0 ? ci.hasUpdate : hook == 1 ? ci.hasFixedUpdate : ci.hasLateUpdate;
  }

  void Merge() {
    if (pending.empty()) return;
    std::erase_if(pending, [](const Component* c) { return c->dead_; });
    std::stable_sort(pending.begin(), pending.end(), Less);
    for (int h = 0; h < 3; ++h) {
      auto& l = lists[h];
      size_t mid = l.size();
      for (Component* c : pending)
        if (Has(c->GetType(), h)) l.push_back(c);
      std::inplace_merge(l.begin(), l.begin() + static_cast<std::ptrdiff_t>(mid), l.end(), Less);
    }
    pending.clear();
  }

  void Compact() {
    if (!dirty) return;
    // Pending ones too: a component made and destroyed in one frame never reaches the lists.
    auto isDead = [](const Component* c) { return c->dead_; };
    for (auto& l : lists) std::erase_if(l, isDead);
    std::erase_if(pending, isDead);
    dirty = false;
  }

  template <int H>
  void Run() {
    auto& l = lists[H];
    const size_t n = l.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = l[i];
      if (!c->runnable()) continue;
      if constexpr (H == 0)
        c->Update();
      else if constexpr (H == 1)
        c->FixedUpdate();
      else
        c->LateUpdate();
    }
  }
};

World::World(Clock* clock) : dispatch_(std::make_unique<Dispatch>()) {
  // The world below keeps its own time; this one starts from zero.
  below_ = g_current;
  belowTime_ = Time::Capture();
  g_current = this;
  if (!clock) {
    ownedClock_ = std::make_unique<RealClock>();
    clock = ownedClock_.get();
  }
  clock_ = clock;
  lastMono_ = clock_->MonotonicSeconds();
  startMono_ = lastMono_;
  Time::Reset();
  scenes_.persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1, scenes_.nextHandle++);
  scenes_.persistent->loaded_ = true;
  // Objects made before any load (tests, start-up code) live in an untitled scene that the first
  // single load replaces, not in the persistent one.
  scenes_.loaded.push_back(std::make_unique<Scene>("Untitled", -1, scenes_.nextHandle++));
  scenes_.loaded.back()->loaded_ = true;
  scenes_.active = scenes_.loaded.back().get();
  PlayerPrefs::Load();
}

World::~World() {
  // Routines first: their frames may hold references into the objects below.
  routines_.DestroyAll();
  for (auto& s : scenes_.loaded) UnloadSceneObjects(s.get());
  UnloadSceneObjects(scenes_.persistent.get());
  ProcessDestroys();
  // An OnDisable or OnDestroy above may have started one more.
  routines_.DestroyAll();
  invokes_.Clear();
  scenes_.loaded.clear();
  scenes_.persistent.reset();
  servicesByPhase_.clear();
  serviceSlots_.clear();  // before and after: a service's destructor may look another one up
  services_.clear();
  serviceSlots_.clear();
  live_.clear();
  PlayerPrefs::Save();
  // Every save of this world is on disk (or logged as lost) and the writer joined before the
  // next world reads the files.
  SaveWriter::Finish();
  // Class-wide state is the host's to reset (platform/host/Host.h); the time is this world's.
  if (g_current == this) {
    g_current = below_;
    Time::Install(belowTime_);
  } else {
    // Ended under a newer world: that one will hand its time back to the world below this one.
    for (World* w = g_current; w; w = w->below_)
      if (w->below_ == this) {
        w->below_ = below_;
        w->belowTime_ = belowTime_;
        break;
      }
  }
}

size_t World::NewServiceSlot() {
  static std::atomic<size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

void World::AddService(std::type_index type, std::unique_ptr<WorldService> s, FramePhase phase,
                       int order) {
  WorldService* raw = s.get();
  services_.emplace(type, std::move(s));
  auto at = std::find_if(servicesByPhase_.begin(), servicesByPhase_.end(), [&](const Placed& p) {
    return p.phase != phase ? p.phase > phase : p.order > order;
  });
  if (at != servicesByPhase_.begin() && std::prev(at)->phase == phase &&
      std::prev(at)->order == order)
    Debug::LogError(
        fmt::format("Two world services share place {} of phase {}", order, FramePhaseName(phase)));
  servicesByPhase_.insert(at, {raw, phase, order});
}

void World::RunServices(FramePhase p) {
  // By index: a service may make another one (which takes its place for the next frame).
  for (size_t i = 0; i < servicesByPhase_.size(); ++i) {
    const Placed placed = servicesByPhase_[i];
    if (placed.phase == p) placed.service->Run(p);
  }
}

World& World::Current() {
  if (!g_current) {
    Debug::LogError("No current world");
    std::abort();
  }
  return *g_current;
}
World* World::TryCurrent() { return g_current; }

World::ConstructionScope::ConstructionScope() {
  World& w = World::Current();
  // An outermost scope opened while an earlier one is still waking its objects (an Awake that
  // instantiates) wakes only what it built itself, at once, as a copy made in Awake should be.
  if (w.constructionDepth_ == 0) begin_ = w.toWake_.size();
  ++w.constructionDepth_;
}
World::ConstructionScope::~ConstructionScope() {
  World& w = World::Current();
  if (--w.constructionDepth_ > 0) return;
  // Wake by execution order, then creation order, as every other step runs; objects made while
  // waking outside any scope wake on their own.
  auto order = [](const Ref<Component>& r) { return r ? r->GetType().executionOrder() : 0; };
  std::stable_sort(
      w.toWake_.begin() + static_cast<std::ptrdiff_t>(begin_), w.toWake_.end(),
      [&](const Ref<Component>& a, const Ref<Component>& b) { return order(a) < order(b); });
  for (size_t i = begin_; i < w.toWake_.size(); ++i) {
    Component* c = w.toWake_[i].get();
    if (!c) continue;
    c->wakePending_ = false;
    if (!c->destroyRequested_) w.Wake(c);
  }
  w.toWake_.resize(begin_);
}

// ---- frame ----

void World::Frame() {
  if (g_current != this) {
    Debug::LogError("Frame of a world that is not the current one; skipped");
    return;
  }
  inFrame_ = true;
  EnterPhase(FramePhase::Input);
  AdvanceClocks();
  Input::BeginFrame();
  RunServices(FramePhase::Input);
  dispatch_->Merge();
  RunStarts();

  EnterPhase(FramePhase::FixedStep);
  RunFixedSteps();

  EnterPhase(FramePhase::Update);
  dispatch_->Run<0>();
  RunServices(FramePhase::Update);

  EnterPhase(FramePhase::DelayedCalls);
  invokes_.RunDue(Time::time);
  RunServices(FramePhase::DelayedCalls);

  EnterPhase(FramePhase::Routines);
  routines_.Resume();
  RunServices(FramePhase::Routines);

  EnterPhase(FramePhase::LateUpdate);
  dispatch_->Run<2>();
  RunServices(FramePhase::LateUpdate);

  EnterPhase(FramePhase::Render);
  if (renderHook_) renderHook_();
  RunServices(FramePhase::Render);

  EnterPhase(FramePhase::EndOfFrame);
  ProcessDestroys();
  ProcessSceneLoads();
  RunServices(FramePhase::EndOfFrame);
  PlayerPrefs::SaveIfDirty();
  inFrame_ = false;
}

void World::AdvanceClocks() {
  const double now = clock_->MonotonicSeconds();
  double udt = now - lastMono_;
  lastMono_ = now;
  if (udt < 0) udt = 0;
  if (udt > Time::maximumDeltaTime) udt = Time::maximumDeltaTime;
  Time::unscaledDeltaTime = static_cast<float>(udt);
  Time::deltaTime = static_cast<float>(udt * Time::timeScale);
  Time::unscaledTime += udt;
  Time::time += udt * Time::timeScale;
  Time::realtimeSinceStartup = now - startMono_;
  Time::frameCount = ++frame_;
}

void World::RunStarts() {
  // By execution order, then creation, like every other step. Starting may queue more
  // components; they start in the same pass, after these.
  std::stable_sort(needStart_.begin(), needStart_.end(),
                   [](const Ref<Component>& a, const Ref<Component>& b) {
                     const Component* ca = a.get();
                     const Component* cb = b.get();
                     if (!ca || !cb) return ca && !cb;
                     return Dispatch::Less(ca, cb);
                   });
  for (size_t i = 0; i < needStart_.size(); ++i) {
    Component* c = needStart_[i].get();
    if (!c) continue;
    c->queuedForStart_ = false;
    if (c->started_ || c->destroyRequested_ || !c->activeAndEnabled_) continue;
    c->started_ = true;
    c->Start();
  }
  needStart_.clear();
}

void World::RunFixedSteps() {
  fixedAccumulator_ += Time::deltaTime;
  const double step = Time::fixedDeltaTime > 0 ? Time::fixedDeltaTime : 0.02;
  while (fixedAccumulator_ + 1e-9 >= step) {
    fixedAccumulator_ -= step;
    dispatch_->Run<1>();
    RunServices(FramePhase::FixedStep);
  }
}

// ---- objects ----

GameObject* World::CreateObject(EngineKey, const std::string& name, Transform* parent) {
  Scene* scene =
      parent ? parent->gameObject->scene()
             : (scenes_.building ? scenes_.building
                                 : (scenes_.active ? scenes_.active : scenes_.persistent.get()));
  auto go = std::unique_ptr<GameObject>(new GameObject(name, scene));
  GameObject* raw = go.get();
  auto t = std::make_unique<Transform>();
  t->gameObject = raw;
  t->transform = t.get();
  raw->transform_ = t.get();
  raw->components_.push_back(std::move(t));
  if (parent) {
    raw->parent_ = parent->gameObject;
    raw->activeInHierarchy_ = parent->gameObject->activeInHierarchy_;
    parent->gameObject->children_.push_back(std::move(go));
  } else {
    scene->roots_.push_back(std::move(go));
  }
  raw->transform_->Touch();
  return raw;
}

void World::RegisterComponent(EngineKey, Component* c) {
  c->seq_ = nextSeq_++;
  const ClassInfo& ci = c->GetType();
  if (ci.hasUpdate || ci.hasFixedUpdate || ci.hasLateUpdate) dispatch_->pending.push_back(c);
  if (constructionDepth_ > 0) {
    c->wakePending_ = true;
    toWake_.push_back(c);
  } else {
    Wake(c);
  }
}

void World::Wake(Component* c) {
  if (!c->gameObject->activeInHierarchy_) return;
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
    if (c->destroyRequested_ || !c->gameObject->activeInHierarchy_) return;
  }
  if (c->enabledSelf() && !c->activeAndEnabled_) {
    c->activeAndEnabled_ = true;
    c->OnEnable();
    if (!c->started_ && !c->queuedForStart_) {
      c->queuedForStart_ = true;
      needStart_.push_back(c);
    }
  }
}

void World::Deactivated(Component* c) {
  if (!c->activeAndEnabled_) return;
  c->activeAndEnabled_ = false;
  c->OnDisable();
}

void World::OnActiveChanged(EngineKey, GameObject* go) {
  const bool parentActive = go->parent_ ? go->parent_->activeInHierarchy_ : true;
  SetActiveRecursive(go, parentActive);
}

void World::SetActiveRecursive(GameObject* go, bool parentActive) {
  const bool now = parentActive && go->activeSelf_;
  if (now == go->activeInHierarchy_) return;
  go->activeInHierarchy_ = now;
  if (!now) routines_.StopOf(go);
  // Copy: callbacks may add components or children.
  std::vector<Ref<Component>> comps;
  comps.reserve(go->components_.size());
  for (auto& c : go->components_) comps.emplace_back(c.get());
  for (auto& r : comps) {
    Component* c = r.get();
    if (!c || c->wakePending_ || c->destroyRequested_) continue;
    if (go->activeInHierarchy_ != now)
      return;  // a callback flipped it back; that call finished the job
    if (now)
      Wake(c);
    else
      Deactivated(c);
  }
  std::vector<GameObject*> kids;
  for (auto& ch : go->children_) kids.push_back(ch.get());
  // A child moved elsewhere by a callback above has already taken its new parent's state.
  for (GameObject* ch : kids)
    if (ch->parent_ == go) SetActiveRecursive(ch, go->activeInHierarchy_);
}

void World::OnEnabledChanged(EngineKey, Component* c) {
  if (c->wakePending_ || c->destroyRequested_) return;
  if (c->enabledSelf())
    Wake(c);
  else
    Deactivated(c);
}

void World::Reparent(EngineKey, GameObject* go, GameObject* newParent, Scene* newScene, int index) {
  MoveToParent(go, newParent, newScene, index);
}

void World::MoveToParent(GameObject* go, GameObject* newParent, Scene* newScene, int index) {
  std::vector<std::unique_ptr<GameObject>>& from =
      go->parent_ ? go->parent_->children_ : go->scene_->roots_;
  auto it = std::find_if(from.begin(), from.end(), [go](auto& p) { return p.get() == go; });
  if (it == from.end()) return;
  std::unique_ptr<GameObject> owned = std::move(*it);
  from.erase(it);
  std::vector<std::unique_ptr<GameObject>>& to =
      newParent ? newParent->children_ : newScene->roots_;
  size_t at =
      index < 0 || static_cast<size_t>(index) > to.size() ? to.size() : static_cast<size_t>(index);
  to.insert(to.begin() + static_cast<std::ptrdiff_t>(at), std::move(owned));
  GameObject* oldParent = go->parent_;
  go->parent_ = newParent;
  if (go->scene_ != newScene) {
    struct Rec {
      static void Set(GameObject* g, Scene* s) {
        g->scene_ = s;
        for (auto& c : g->children_) Set(c.get(), s);
      }
    };
    Rec::Set(go, newScene);
  }
  SetActiveRecursive(go, newParent ? newParent->activeInHierarchy_ : true);
  if (oldParent != newParent)
    for (size_t i = 0; i < servicesByPhase_.size(); ++i)
      servicesByPhase_[i].service->OnReparented(go);
}

void World::DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  if (go->parent_) {
    Debug::LogError(
        fmt::format("DontDestroyOnLoad only works for root objects; {} is a child", go->name()));
    return;
  }
  if (go->scene_ == scenes_.persistent.get()) return;
  MoveToParent(go, nullptr, scenes_.persistent.get(), -1);
}

bool World::MoveGameObjectToScene(GameObject* go, Scene* scene) {
  if (!go || go->IsDestroying()) {
    Debug::LogError("MoveGameObjectToScene: no live object to move");
    return false;
  }
  if (go->parent_) {
    Debug::LogError(fmt::format("MoveGameObjectToScene: {} is not a root object", go->name()));
    return false;
  }
  const bool known = std::any_of(scenes_.loaded.begin(), scenes_.loaded.end(),
                                 [scene](auto& s) { return s.get() == scene; });
  if (!scene || (!known && scene != scenes_.persistent.get())) {
    Debug::LogError(
        fmt::format("MoveGameObjectToScene: {} can only go to a loaded scene", go->name()));
    return false;
  }
  if (go->scene_ != scene) MoveToParent(go, nullptr, scene, -1);
  return true;
}

void DontDestroyOnLoad(GameObject* go) { World::Current().DontDestroyOnLoad(go); }

void World::RequestDestroy(EngineKey, Object* obj, float delay) {
  if (delay > 0.0f) {
    delayedDestroys_.push_back({obj->handle(), Time::time + delay});
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    if (go->destroyRequested_) return;
    go->destroyRequested_ = true;
  } else if (auto* c = dynamic_cast<Component*>(obj)) {
    if (dynamic_cast<Transform*>(c)) {
      Debug::LogError("A Transform cannot be destroyed; destroy its object instead");
      return;
    }
    if (c->destroyRequested_) return;
    c->destroyRequested_ = true;
  }
  destroyQueue_.push_back(obj->handle());
}

void World::Teardown(GameObject* go) {
  std::vector<GameObject*> all;
  struct Rec {
    static void Collect(GameObject* g, std::vector<GameObject*>& out) {
      out.push_back(g);
      for (auto& c : g->children_) Collect(c.get(), out);
    }
  };
  Rec::Collect(go, all);
  for (GameObject* g : all) {
    g->destroyRequested_ = true;
    routines_.StopOf(g);
  }
  std::vector<Ref<Component>> comps;
  for (GameObject* g : all)
    for (auto& c : g->components_) comps.emplace_back(c.get());
  for (auto& r : comps)
    if (Component* c = r.get()) Deactivated(c);
  for (auto& r : comps)
    if (Component* c = r.get(); c && c->awoken_ && !c->dead_) {
      c->dead_ = true;
      c->OnDestroy();
    }
  for (auto& r : comps)
    if (Component* c = r.get()) c->dead_ = true;
  for (GameObject* g : all) {
    if (g->activeInHierarchy_) g->activeInHierarchy_ = false;
  }
  dispatch_->dirty = true;
}

void World::ForgetTree(GameObject* go) {
  for (auto& c : go->components_) c->dead_ = true;
  for (auto& ch : go->children_) ForgetTree(ch.get());
  dispatch_->dirty = true;
}

void World::CompactDispatch() { dispatch_->Compact(); }

void World::NoteEnd(const Component* c) {
  Object::NoteEnd(c, fmt::format("{} on '{}'", c->GetType().name(), c->gameObject->name()));
}

void World::NoteEndTree(const GameObject* g) {
  Object::NoteEnd(g, fmt::format("GameObject '{}'", g->name()));
  for (auto& c : g->components_) NoteEnd(c.get());
  for (auto& ch : g->children_) NoteEndTree(ch.get());
}

void World::ProcessDestroys() {
  for (size_t i = 0; i < delayedDestroys_.size();) {
    if (delayedDestroys_[i].due <= Time::time) {
      if (Object* o = Object::Resolve(delayedDestroys_[i].target)) RequestDestroy({}, o, 0.0f);
      delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  std::vector<std::unique_ptr<GameObject>> deadObjects;
  std::vector<std::unique_ptr<Component>> deadComponents;
  std::vector<std::vector<std::unique_ptr<GameObject>>*> owners;
  while (!destroyQueue_.empty()) {
    std::vector<ObjectHandle> batch;
    batch.swap(destroyQueue_);
    for (ObjectHandle h : batch) {
      Object* o = Object::Resolve(h);
      if (!o) continue;
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        if (go->tornDown_) continue;
        Teardown(go);
        go->tornDown_ = true;
        owners.push_back(go->parent_ ? &go->parent_->children_ : &go->scene_->roots_);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        if (c->dead_) continue;
        // Its routines end while it is still whole: their frames may name it as they unwind.
        if (auto* mb = dynamic_cast<MonoBehaviour*>(c)) routines_.StopAll(mb);
        Deactivated(c);
        if (c->awoken_) c->OnDestroy();
        c->dead_ = true;
        dispatch_->dirty = true;
        auto& comps = c->gameObject->components_;
        auto it = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
        if (it != comps.end()) {
          deadComponents.push_back(std::move(*it));
          comps.erase(it);
        }
      }
    }
  }
  // One pass per owning list, so unloading a scene of many roots stays linear.
  std::sort(owners.begin(), owners.end());
  owners.erase(std::unique(owners.begin(), owners.end()), owners.end());
  for (auto* list : owners) {
    for (auto& p : *list)
      if (p->tornDown_) deadObjects.push_back(std::move(p));
    std::erase_if(*list, [](const std::unique_ptr<GameObject>& p) { return !p; });
  }
  // Components added to a dying object by its own OnDisable/OnDestroy go with it.
  for (auto& g : deadObjects) ForgetTree(g.get());
  dispatch_->Compact();
  // What they were, for a later access through a dead Ref.
  for (auto& c : deadComponents) NoteEnd(c.get());
  for (auto& g : deadObjects) NoteEndTree(g.get());
  // Dispatch lists no longer name them; now they may go (and their Refs read null).
  deadComponents.clear();
  deadObjects.clear();
}

namespace {
std::vector<Ref<Component>> ActiveComponents(const World& w) {
  std::vector<Ref<Component>> out;
  w.ForEachObject(false, [&](GameObject* g) {
    for (auto& c : g->components())
      if (c->isActiveAndEnabled()) out.emplace_back(c.get());
    return true;
  });
  return out;
}
}  // namespace

void World::SendApplicationPause(bool paused) {
  for (auto& r : ActiveComponents(*this))
    if (Component* c = r.get()) c->OnApplicationPause(paused);
}

void World::SendApplicationQuit() {
  for (auto& r : ActiveComponents(*this))
    if (Component* c = r.get()) c->OnApplicationQuit();
}

}  // namespace tv
