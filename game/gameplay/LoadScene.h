#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/scene/SceneManager.h"

namespace tv {

class Image;

// The loading screen. A screen asks for a move by naming the target in SceneName and showing the
// canvas that carries this component; the load starts on the component's first update, replaces
// every loaded scene (this canvas included), and fills the bar on the way.
class LoadScene : public MonoBehaviour {
  TV_CLASS(LoadScene, MonoBehaviour)
 public:
  static void Reflect(Reflector<LoadScene>& r);
  // One per application: the scene the next loading screen loads.
  static inline std::string SceneName;

  Ref<Image> loadingslider;  // optional
  std::shared_ptr<AsyncOperation> asyncLoad;

  void Start() override;
  Routine LoadAsync();
  void LoadAd();
  void ContinueLoadScene() {}
};

}  // namespace tv
