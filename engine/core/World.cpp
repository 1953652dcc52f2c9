#include "engine/core/World.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Statics.h"
#include "engine/input/Input.h"
#include "engine/io/Debug.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/SaveWriter.h"
#include "engine/time/RoutineEntry.h"
#include "engine/time/Time.h"

namespace tv {
namespace {
World* g_current = nullptr;

}  // namespace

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
  if (g_current) Debug::LogError("A second world was created while one is current; it replaces it");
  g_current = this;
  if (!clock) {
    ownedClock_ = std::make_unique<RealClock>();
    clock = ownedClock_.get();
  }
  clock_ = clock;
  lastMono_ = clock_->MonotonicSeconds();
  startMono_ = lastMono_;
  Time::Reset();
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1, nextSceneHandle_++);
  persistent_->loaded_ = true;
  // Objects made before any load (tests, start-up code) live in an untitled scene that the first
  // single load replaces, not in the persistent one.
  scenes_.push_back(std::make_unique<Scene>("Untitled", -1, nextSceneHandle_++));
  scenes_.back()->loaded_ = true;
  active_ = scenes_.back().get();
  PlayerPrefs::Load();
}

void World::DestroyAllRoutines() {
  for (auto& r : routines_)
    if (r->root) r->root.destroy();
  routines_.clear();
}

World::~World() {
  // Routines first: their frames may hold references into the objects below.
  DestroyAllRoutines();
  for (auto& s : scenes_) UnloadSceneObjects(s.get());
  UnloadSceneObjects(persistent_.get());
  ProcessDestroys();
  // An OnDisable or OnDestroy above may have started one more.
  DestroyAllRoutines();
  scenes_.clear();
  persistent_.reset();
  services_.clear();
  serviceOrder_.clear();
  PlayerPrefs::Save();
  PlayerPrefs::Reset();
  RunStaticResets();
  // The profile store (closed by the resets above) and the preferences are on disk, or logged as
  // lost, before the next world reads them.
  SaveWriter::Finish();
  Time::Reset();
  if (g_current == this) g_current = nullptr;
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
  inFrame_ = true;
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
  Input::BeginFrame();

  dispatch_->Merge();
  RunStarts();
  RunFixedSteps();
  dispatch_->Run<0>();
  RunInvokes();
  RunRoutines();
  dispatch_->Run<2>();
  if (renderHook_) renderHook_();
  for (size_t i = 0; i < cameras_.size(); ++i) {
    Component* cam = cameras_[i].get();
    if (!cam || !cam->activeAndEnabled_) continue;
    // By index: an OnPostRender may add a component.
    const auto& comps = cam->gameObject->components();
    for (size_t k = 0; k < comps.size(); ++k)
      if (comps[k]->activeAndEnabled_) comps[k]->OnPostRender();
  }
  std::erase_if(cameras_, [](const Ref<Component>& r) { return !r; });
  ProcessDestroys();
  ProcessSceneLoads();
  for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->EndOfFrame();
  PlayerPrefs::SaveIfDirty();
  inFrame_ = false;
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
    for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->FixedStep();
  }
}

void World::AddCamera(Component* cam) {
  for (auto& r : cameras_)
    if (r.get() == cam) return;
  cameras_.push_back(cam);
}
void World::RemoveCamera(Component* cam) {
  std::erase_if(cameras_, [cam](const Ref<Component>& r) { return r.get() == cam; });
}

// ---- objects ----

GameObject* World::CreateObject(const std::string& name, Transform* parent) {
  Scene* scene = parent ? parent->gameObject->scene()
                        : (building_ ? building_ : (active_ ? active_ : persistent_.get()));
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

void World::RegisterComponent(Component* c) {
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

void World::OnActiveChanged(GameObject* go) {
  const bool parentActive = go->parent_ ? go->parent_->activeInHierarchy_ : true;
  SetActiveRecursive(go, parentActive);
}

void World::SetActiveRecursive(GameObject* go, bool parentActive) {
  const bool now = parentActive && go->activeSelf_;
  if (now == go->activeInHierarchy_) return;
  go->activeInHierarchy_ = now;
  if (!now) StopCoroutinesOf(go);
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

void World::OnEnabledChanged(Component* c) {
  if (c->wakePending_ || c->destroyRequested_) return;
  if (c->enabledSelf())
    Wake(c);
  else
    Deactivated(c);
}

void World::Reparent(GameObject* go, GameObject* newParent, Scene* newScene, int index) {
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
    for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->OnReparented(go);
}

void World::DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  if (go->parent_) {
    Debug::LogError(
        fmt::format("DontDestroyOnLoad only works for root objects; {} is a child", go->name()));
    return;
  }
  if (go->scene_ == persistent_.get()) return;
  Reparent(go, nullptr, persistent_.get(), -1);
}

void DontDestroyOnLoad(GameObject* go) { World::Current().DontDestroyOnLoad(go); }

void World::RequestDestroy(Object* obj, float delay) {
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
    StopCoroutinesOf(g);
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

void World::ProcessDestroys() {
  for (size_t i = 0; i < delayedDestroys_.size();) {
    if (delayedDestroys_[i].due <= Time::time) {
      if (Object* o = Object::Resolve(delayedDestroys_[i].target)) RequestDestroy(o, 0.0f);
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
        if (auto* mb = dynamic_cast<MonoBehaviour*>(c)) StopAllCoroutines(mb);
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
  // Dispatch lists no longer name them; now they may go (and their Refs read null).
  deadComponents.clear();
  deadObjects.clear();
}

// ---- delayed calls ----

namespace {
bool HeapLater(const auto& a, const auto& b) {
  return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}
}  // namespace

void World::Invoke(MonoBehaviour* target, const std::string& method, float delay, float period) {
  const OpInfo* op = target->GetType().FindOp(method);
  if (!op) {
    Debug::LogError(
        fmt::format("Invoke: {} has no operation {}", target->GetType().name(), method));
    return;
  }
  if (op->arg != ValueKind::None) {
    Debug::LogError(
        fmt::format("Invoke: {}.{} takes an argument", target->GetType().name(), method));
    return;
  }
  invokes_.push_back({target, op, Time::time + std::max(0.0f, delay), period, ++invokeSeq_, false});
  std::push_heap(invokes_.begin(), invokes_.end(),
                 [](auto& a, auto& b) { return HeapLater(a, b); });
}

void World::CancelInvoke(MonoBehaviour* target, const std::string* method) {
  for (auto& e : invokes_)
    if (e.target.get() == target && (!method || e.op->name == *method)) e.cancelled = true;
}

bool World::IsInvoking(const MonoBehaviour* target, const std::string* method) const {
  for (auto& e : invokes_)
    if (!e.cancelled && e.target.get() == target && (!method || e.op->name == *method)) return true;
  return false;
}

void World::RunInvokes() {
  auto later = [](auto& a, auto& b) { return HeapLater(a, b); };
  const unsigned long long seqLimit = invokeSeq_;  // calls scheduled now wait for the next frame
  std::vector<InvokeEntry> again;
  while (!invokes_.empty() && invokes_.front().due <= Time::time) {
    std::pop_heap(invokes_.begin(), invokes_.end(), later);
    InvokeEntry e = invokes_.back();
    invokes_.pop_back();
    if (e.seq > seqLimit) {
      again.push_back(e);
      continue;
    }
    MonoBehaviour* t = e.target.get();
    if (e.cancelled || !t || t->destroyRequested_ || t->gameObject->IsDestroying()) continue;
    if (e.period > 0) {
      // Back in the heap before the call, so the call sees itself invoking and can cancel
      // itself; its new number keeps it from running twice this frame.
      InvokeEntry next = e;
      next.due += e.period;
      next.seq = ++invokeSeq_;
      invokes_.push_back(next);
      std::push_heap(invokes_.begin(), invokes_.end(), later);
    }
    e.op->call(t, Value{});
  }
  for (auto& e : again) {
    invokes_.push_back(e);
    std::push_heap(invokes_.begin(), invokes_.end(), later);
  }
}

// ---- routines ----

Coroutine World::StartCoroutine(MonoBehaviour* owner, Routine r) {
  if (!r.valid()) return {};
  if (!owner->gameObject->activeInHierarchy()) {
    Debug::LogError(
        fmt::format("Coroutine couldn't be started because the game object '{}' is inactive",
                    owner->gameObject->name()));
    return {};
  }
  auto e = std::make_unique<RoutineEntry>();
  e->id = ++routineSeq_;
  e->owner = owner;
  e->ownerObject = owner->gameObject;
  e->root = r.release();
  e->current = e->root;
  e->root.promise().entry = e.get();
  RoutineEntry* raw = e.get();
  routines_.push_back(std::move(e));
  raw->running = true;
  raw->current.resume();
  raw->running = false;
  if (raw->root.done() || raw->stopped) {
    raw->root.destroy();
    raw->root = {};
    raw->finished = true;
    return {};
  }
  return {raw, raw->id};
}

void World::StopCoroutine(Coroutine c) {
  for (auto& e : routines_)
    if (e->id == c.id && e.get() == c.entry) {
      e->stopped = true;
      if (!e->running && e->root) {
        e->root.destroy();
        e->root = {};
        e->finished = true;
      }
    }
}

void World::StopAllCoroutines(const MonoBehaviour* owner) {
  for (auto& e : routines_)
    if (e->owner.get() == owner) StopCoroutine({e.get(), e->id});
}

void World::StopCoroutinesOf(const GameObject* go) {
  for (auto& e : routines_)
    if (e->ownerObject == go && !e->finished) StopCoroutine({e.get(), e->id});
}

void World::RunRoutines() {
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry* e = routines_[i].get();
    if (e->finished) continue;
    if (!e->owner || e->stopped) {
      StopCoroutine({e, e->id});
      continue;
    }
    bool ready = false;
    switch (e->kind) {
      case WaitKind::None:
        ready = true;
        break;
      case WaitKind::Seconds:
        ready = Time::time >= e->until;
        break;
      case WaitKind::Realtime:
        ready = Time::realtimeSinceStartup >= e->until;
        break;
      case WaitKind::NextFrame:
        ready = Time::frameCount > e->frame;
        break;
      case WaitKind::Until:
        ready = !e->pred || e->pred();
        break;
    }
    if (!ready) continue;
    e->kind = WaitKind::None;
    e->running = true;
    e->current.resume();
    e->running = false;
    if (e->root.done() || e->stopped) {
      e->root.destroy();
      e->root = {};
      e->finished = true;
    }
  }
  std::erase_if(routines_, [](auto& e) { return e->finished; });
}

// ---- scenes ----

std::vector<Scene*> World::LoadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_)
    if (s->loaded_) out.push_back(s.get());
  out.push_back(persistent_.get());
  return out;
}

Scene* World::FindScene(const std::string& name) const {
  for (auto& s : scenes_)
    if (s->name_ == name) return s.get();
  return nullptr;
}

bool World::SetActiveScene(Scene* s) {
  if (!s || !s->loaded_ || s == persistent_.get()) return false;
  active_ = s;
  return true;
}

int World::AddSceneLoaded(std::function<void(Scene&, LoadSceneMode)> h) {
  sceneLoaded_.emplace_back(nextHandlerId_, std::move(h));
  return nextHandlerId_++;
}
void World::RemoveSceneLoaded(int id) {
  std::erase_if(sceneLoaded_, [id](auto& p) { return p.first == id; });
}

void World::RequestLoad(std::shared_ptr<AsyncOperation> op) { loads_.push_back(std::move(op)); }

void World::UnloadSceneObjects(Scene* s) {
  std::vector<GameObject*> roots;
  for (auto& r : s->roots_) roots.push_back(r.get());
  for (GameObject* g : roots) RequestDestroy(g, 0.0f);
}

void World::UnloadScene(Scene* s) {
  // What a dying object makes in its OnDisable/OnDestroy lands in this scene while it is still
  // the active one; it goes with the scene, a few rounds at most.
  for (int pass = 0; pass < 8 && !s->roots_.empty(); ++pass) {
    UnloadSceneObjects(s);
    ProcessDestroys();
  }
  if (!s->roots_.empty()) {
    Debug::LogError(fmt::format(
        "Scene {}: objects kept making new objects while it unloaded; dropped without OnDestroy",
        s->name_));
    for (auto& r : s->roots_) ForgetTree(r.get());
    dispatch_->Compact();
  }
  s->loaded_ = false;
  if (active_ == s) active_ = nullptr;
  std::erase_if(scenes_, [s](auto& p) { return p.get() == s; });
  if (!active_)
    for (auto& o : scenes_)
      if (o->loaded_) {
        active_ = o.get();
        break;
      }
}

Scene* World::BuildScene(int buildIndex, LoadSceneMode mode) {
  const BuildEntry& entry = buildList_[static_cast<size_t>(buildIndex)];
  auto scene = std::make_unique<Scene>(entry.name, buildIndex, nextSceneHandle_++);
  Scene* s = scene.get();
  scenes_.push_back(std::move(scene));
  Scene* prevBuilding = building_;
  building_ = s;
  {
    ConstructionScope scope;
    if (entry.build) entry.build(*s);
    s->loaded_ = true;
    if (mode == LoadSceneMode::Single || !active_) active_ = s;
    building_ = prevBuilding;
  }
  auto handlers = sceneLoaded_;
  for (auto& [id, h] : handlers) h(*s, mode);
  return s;
}

void World::ProcessSceneLoads() {
  if (loads_.empty()) return;
  std::vector<std::shared_ptr<AsyncOperation>> current;
  current.swap(loads_);
  for (auto& op : current) {
    if (op->isDone) continue;
    if (op->unload) {
      if (Scene* s = FindScene(op->sceneName)) UnloadScene(s);
      op->progress = 1.0f;
      op->isDone = true;
      continue;
    }
    op->framesRun++;
    const int needed = op->immediate ? 0 : asyncFrames_;
    op->progress =
        needed == 0 ? 0.9f : std::min(0.9f, 0.9f * static_cast<float>(op->framesRun) / needed);
    if (op->framesRun < needed || !op->allowSceneActivation) {
      loads_.push_back(op);
      continue;
    }
    if (op->mode == LoadSceneMode::Single) {
      // The old scenes go completely before the new builder runs.
      std::vector<Scene*> old;
      for (auto& s : scenes_) old.push_back(s.get());
      for (Scene* s : old) UnloadScene(s);
      active_ = nullptr;
    }
    BuildScene(op->buildIndex, op->mode);
    op->progress = 1.0f;
    op->isDone = true;
  }
}

}  // namespace tv

namespace tv {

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
