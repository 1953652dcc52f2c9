/*
 * Runs the start-up hand-over as a chain: Start schedules the additive load, the scene-loaded
 * callback activates the menu, and that callback schedules the unload.
 */
#include "game/gameplay/SceneLoader.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace tv {

void SceneLoader::Reflect(Reflector<SceneLoader>& r) {
  TV_OP(r, DelayedMainGameSceneLoad);
  TV_OP(r, delayedUnload);
}

void SceneLoader::OnEnable() {
  // A handle of -1 means not subscribed, so repeated enabling adds no second listener.
  if (listener_ >= 0) return;
  Ref<SceneLoader> self = this;
  listener_ = SceneManager::AddSceneLoaded([self](Scene& s, LoadSceneMode) {
    if (self) self->OnSceneLoaded(s);
  });
}

void SceneLoader::OnDisable() {
  if (listener_ < 0) return;
  SceneManager::RemoveSceneLoaded(listener_);
  listener_ = -1;
}

void SceneLoader::Start() { Invoke("DelayedMainGameSceneLoad", 1.0f); }

void SceneLoader::DelayedMainGameSceneLoad() {
  SceneManager::LoadSceneAsync("MainMenu", LoadSceneMode::Additive);
}

void SceneLoader::OnSceneLoaded(Scene& scene) {
  // The callback hears about other scenes too; names without "MainMenu" must not trigger the
  // unload.
  if (scene.name().find("MainMenu") == std::string::npos) return;
  SceneManager::SetActiveScene(&scene);
  Invoke("delayedUnload", 2.0f);
}

void SceneLoader::delayedUnload() { SceneManager::UnloadSceneAsync("Preload"); }

}  // namespace tv
