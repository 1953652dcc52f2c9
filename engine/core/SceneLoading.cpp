// Scene loading: the build list, single and additive loads, unloads, the sceneLoaded event.
#include <fmt/format.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/io/Debug.h"

namespace tv {

// Load order, with the persistent scene last. BuildScene adds a scene to the list before its
// builder runs and sets loaded_ after it, hence the test.
std::vector<Scene*> World::LoadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_.loaded)
    if (s->loaded_) out.push_back(s.get());
  out.push_back(scenes_.persistent.get());
  return out;
}

// Does not look at loaded_, so a scene still being built is found too. The persistent scene is not
// searched, and when a name is loaded twice the earlier load wins.
Scene* World::FindScene(const std::string& name) const {
  for (auto& s : scenes_.loaded)
    if (s->name_ == name) return s.get();
  return nullptr;
}

bool World::SetActiveScene(EngineKey, Scene* s) {
  if (!s || !s->loaded_ || s == scenes_.persistent.get()) return false;
  scenes_.active = s;
  return true;
}

int World::AddSceneLoaded(EngineKey, std::function<void(Scene&, LoadSceneMode)> h) {
  scenes_.loadedHandlers.emplace_back(scenes_.nextHandlerId, std::move(h));
  // Returns the id just stored with the handler, then moves the counter on, so ids are not reused
  // after a removal.
  return scenes_.nextHandlerId++;
}
void World::RemoveSceneLoaded(EngineKey, int id) {
  std::erase_if(scenes_.loadedHandlers, [id](auto& p) { return p.first == id; });
}

void World::RequestLoad(EngineKey, std::shared_ptr<AsyncOperation> op) {
  scenes_.requests.push_back(std::move(op));
}

void World::UnloadSceneObjects(Scene* s) {
  std::vector<GameObject*> roots;
  for (auto& r : s->roots_) roots.push_back(r.get());
  for (GameObject* g : roots) RequestDestroy({}, g, 0.0f);
}

void World::UnloadScene(Scene* s) {
  // What a dying object makes in its OnDisable/OnDestroy lands in this scene while it is still
  // the active one; it goes with the scene, a few rounds at most.
  for (int pass = 0; pass < 8 && !s->roots_.empty(); ++pass) {
    UnloadSceneObjects(s);
    ProcessDestroys();
  }
  // Reached with roots left only when all eight passes ran out. They are freed along with the
  // Scene by the erase below.
  if (!s->roots_.empty()) {
    Debug::LogError(fmt::format(
        "Scene {}: objects kept making new objects while it unloaded; dropped without OnDestroy",
        s->name_));
    for (auto& r : s->roots_) ForgetTree(r.get());
    CompactDispatch();
  }
  s->loaded_ = false;
  // Cleared before the erase frees the scene, so active never dangles. The oldest loaded scene
  // takes over: with A, B and C loaded, unloading an active B makes A active. With none left it
  // stays null.
  if (scenes_.active == s) scenes_.active = nullptr;
  std::erase_if(scenes_.loaded, [s](auto& p) { return p.get() == s; });
  if (!scenes_.active)
    for (auto& o : scenes_.loaded)
      if (o->loaded_) {
        scenes_.active = o.get();
        break;
      }
}

Scene* World::BuildScene(int buildIndex, LoadSceneMode mode) {
  // buildIndex must lie within the build list.
  const BuildEntry& entry = scenes_.buildList[static_cast<size_t>(buildIndex)];
  auto scene = std::make_unique<Scene>(entry.name, buildIndex, scenes_.nextHandle++);
  Scene* s = scene.get();
  scenes_.loaded.push_back(std::move(scene));
  // Kept and put back afterwards, so a build started inside another returns to the outer scene.
  Scene* prevBuilding = scenes_.building;
  scenes_.building = s;
  {
    ConstructionScope scope;
    if (entry.build) entry.build(*s);
    // Set before the scope closes, so whatever runs at its end already sees the scene as loaded.
    // An additive load takes the active slot only when it is empty.
    s->loaded_ = true;
    if (mode == LoadSceneMode::Single || !scenes_.active) scenes_.active = s;
    scenes_.building = prevBuilding;
  }
  // Called from a copy, so a handler may add or remove handlers. One added now waits for the next
  // load; one removed now may still get this call.
  auto handlers = scenes_.loadedHandlers;
  for (auto& [id, h] : handlers) h(*s, mode);
  return s;
}

void World::ProcessSceneLoads() {
  if (scenes_.requests.empty()) return;
  std::vector<std::shared_ptr<AsyncOperation>> current;
  // Requests made or put back during the loop land in the emptied list and wait for the next call;
  // otherwise a waiting load would loop forever.
  current.swap(scenes_.requests);
  for (auto& op : current) {
    if (op->isDone) continue;
    if (op->unload) {
      // An unload of an unknown name still completes, so nobody waits on it for good.
      if (Scene* s = FindScene(op->sceneName)) UnloadScene(s);
      op->progress = 1.0f;
      op->isDone = true;
      continue;
    }
    op->framesRun++;
    const int needed = op->immediate ? 0 : scenes_.asyncFrames;
    // With asyncFrames at 3, progress reads 0.3, 0.6, 0.9. Zero frames is handled apart to avoid
    // dividing by zero.
    op->progress =
        needed == 0 ? 0.9f : std::min(0.9f, 0.9f * static_cast<float>(op->framesRun) / needed);
    // With activation held back the load stays queued at no more than 0.9, and its old scenes stay
    // up.
    if (op->framesRun < needed || !op->allowSceneActivation) {
      scenes_.requests.push_back(op);
      continue;
    }
    if (op->mode == LoadSceneMode::Single) {
      // The old scenes go completely before the new builder runs.
      std::vector<Scene*> old;
      // Copied first, because UnloadScene erases from the list being read.
      for (auto& s : scenes_.loaded) old.push_back(s.get());
      for (Scene* s : old) UnloadScene(s);
      scenes_.active = nullptr;
    }
    BuildScene(op->buildIndex, op->mode);
    op->progress = 1.0f;
    op->isDone = true;
  }
}

}  // namespace tv
