#pragma once
#include "engine/core/Component.h"

namespace tv {

class GameObject;
class Image;

// The intro scene: writes the first-launch keys, then shows its loading screen towards "Garage"
// and, should that screen not have finished after `waitTime`, starts the load itself.
class GoToMainMenu : public MonoBehaviour {
  TV_CLASS(GoToMainMenu, MonoBehaviour)
 public:
  static void Reflect(Reflector<GoToMainMenu>& r);

  Ref<GameObject> LoadingScreen;
  Ref<Image> FillImage;
  float waitTime = 5;
  float elapsedTime = 0;

  void Start() override;
  void LoadMainMEnu();

 private:
  Routine Wait();
};

}  // namespace tv
