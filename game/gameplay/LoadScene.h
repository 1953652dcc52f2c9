#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/scene/SceneManager.h"

namespace tv {

class Image;

// The loading screen: when its canvas is shown it loads the scene named in SceneName, holding the
// activation back until the bar is full. A move is asked for by setting SceneName and showing the
// canvas in the same step. A name that is no scene of the build is logged once and closes the
// canvas, so the player is never left on a screen that cannot finish; showing it again retries.
class LoadScene : public MonoBehaviour {
  TV_CLASS(LoadScene, MonoBehaviour)
 public:
  static void Reflect(Reflector<LoadScene>& r);
  static std::string SceneName;  // one per application; keeps its last value
  // Set the name through here: it also registers the reset when the world ends.
  static void SetSceneName(const std::string& name);

  Ref<Image> loadingslider;
  std::shared_ptr<AsyncOperation> asyncLoad;

  void Start() override;
  void OnEnable() override;
  void LoadAd();
  void ContinueLoadScene() {}

 private:
  void Begin();
  Routine Load();
  bool started_ = false;
};

}  // namespace tv
