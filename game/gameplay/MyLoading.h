#pragma once
#include "engine/core/Component.h"

namespace tv {

class GameObject;
class Image;

// A timed bar: full after two seconds, then its continue button shows (once).
class MyLoading : public MonoBehaviour {
  TV_CLASS(MyLoading, MonoBehaviour)
 public:
  static void Reflect(Reflector<MyLoading>& r);

  Ref<Image> loadingslider;
  Ref<GameObject> ContinueButton;
  int oneTime = 0;

  void Update() override;
  void OnClilckCOntinue();
};

}  // namespace tv
