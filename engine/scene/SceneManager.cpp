/*
 * Passes scene calls on to the current world. Loads and unloads are not carried out here: each is
 * checked, described in an AsyncOperation and queued with RequestLoad, and the world and the
 * caller then share that object. The blocking and asynchronous forms of a load take the same path
 * and differ only in the `immediate` flag.
 */
#include "engine/scene/SceneManager.h"

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/io/Debug.h"

namespace tv {
namespace {
// Looked up on each call and not stored, so the calls follow a change of the current world.
World& W() { return World::Current(); }

std::shared_ptr<AsyncOperation> Failed() {
  // A caller polling the operation sees it finished, and nothing changes.
  auto op = std::make_shared<AsyncOperation>();
  // Only isDone is set. Progress stays 0, so callers should wait on isDone.
  op->isDone = true;
  return op;
}

std::shared_ptr<AsyncOperation> Request(EngineKey key, int index, const std::string& label,
                                        LoadSceneMode mode, bool immediate) {
  const auto& list = W().buildList();
  // BuildIndexOf gives -1 for an unknown name, so names and bad indices are both caught here.
  // `label` serves only the error text.
  if (index < 0 || index >= static_cast<int>(list.size())) {
    Debug::LogError(
        fmt::format("Scene '{}' couldn't be loaded because it is not in the build list", label));
    return Failed();
  }
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = list[static_cast<size_t>(index)].name;
  op->buildIndex = index;
  op->mode = mode;
  op->immediate = immediate;
  W().RequestLoad(key, op);
  return op;
}
}  // namespace

void SceneManager::SetBuildList(std::vector<BuildEntry> list) {
  W().SetBuildList({}, std::move(list));
}
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(W().buildList().size()); }
int SceneManager::BuildIndexOf(const std::string& name) {
  const auto& list = W().buildList();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].name == name) return static_cast<int>(i);
  return -1;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  // The operation is dropped, so the caller cannot hold back activation.
  Request({}, BuildIndexOf(name), name, mode, true);
}
void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
  Request({}, buildIndex, "#" + std::to_string(buildIndex), mode, true);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name,
                                                             LoadSceneMode mode) {
  return Request({}, BuildIndexOf(name), name, mode, false);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  return Request({}, buildIndex, "#" + std::to_string(buildIndex), mode, false);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
  // Unloading goes by loaded scenes, not the build list.
  if (!W().FindScene(name)) {
    Debug::LogError(fmt::format("Scene '{}' cannot be unloaded: it is not loaded", name));
    return Failed();
  }
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = name;
  op->unload = true;
  W().RequestLoad({}, op);
  return op;
}

Scene* SceneManager::GetActiveScene() { return W().activeScene(); }
bool SceneManager::SetActiveScene(Scene* s) { return W().SetActiveScene({}, s); }
bool SceneManager::MoveGameObjectToScene(GameObject* go, Scene* scene) {
  return W().MoveGameObjectToScene(go, scene);
}
Scene* SceneManager::GetSceneByName(const std::string& name) { return W().FindScene(name); }
int SceneManager::sceneCount() { return static_cast<int>(W().LoadedScenes().size()) - 1; }
Scene* SceneManager::GetSceneAt(int i) {
  auto scenes = W().LoadedScenes();
  // The last entry is left out, matching sceneCount: with three entries the count is 2, indices 0
  // and 1 are valid, and 2 gives null.
  if (i < 0 || i >= static_cast<int>(scenes.size()) - 1) return nullptr;
  return scenes[static_cast<size_t>(i)];
}
int SceneManager::AddSceneLoaded(std::function<void(Scene&, LoadSceneMode)> handler) {
  return W().AddSceneLoaded({}, std::move(handler));
}
void SceneManager::RemoveSceneLoaded(int id) { W().RemoveSceneLoaded({}, id); }
void SceneManager::SetAsyncLoadFrames(int frames) { W().SetAsyncLoadFrames({}, frames); }

}  // namespace tv
