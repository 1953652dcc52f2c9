#pragma once
#include "engine/core/Component.h"

namespace tv {

class Scene;

// The start-up scene: a second after it starts it adds "MainMenu" beside itself, makes it the
// active scene once it has loaded, and unloads itself two seconds later.
class SceneLoader : public MonoBehaviour {
  TV_CLASS(SceneLoader, MonoBehaviour)
 public:
  static void Reflect(Reflector<SceneLoader>& r);

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void DelayedMainGameSceneLoad();
  void delayedUnload();

 private:
  void OnSceneLoaded(Scene& scene);
  int listener_ = -1;
};

}  // namespace tv
