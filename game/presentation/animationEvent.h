#pragma once
#include "engine/core/Component.h"

namespace tv {

class CarCamera;
class GameObject;
class ScenesController;

// The end of the gameplay intro (an animation event): the HUD becomes visible and usable, the
// car camera takes over from the intro camera and rotator.
class animationEvent : public MonoBehaviour {
  TV_CLASS(animationEvent, MonoBehaviour)
 public:
  static void Reflect(Reflector<animationEvent>& r);

  Ref<CarCamera> carCamera;
  Ref<GameObject> cam2;
  Ref<GameObject> rotater;
  Ref<ScenesController> ScenesControllerl;

  void OnEnable() override;
  void DeactiveObject();
};

}  // namespace tv
