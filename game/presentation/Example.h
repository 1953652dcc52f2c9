#pragma once
#include "engine/core/Component.h"

namespace tv {

class Renderer;

// A plain texture scroller: the offset of one material's main texture follows the clock.
class Example : public MonoBehaviour {
  TV_CLASS(Example, MonoBehaviour)
 public:
  static void Reflect(Reflector<Example>& r);
  float scrollSpeed = 0.5f;
  int Material = 0;
  Ref<Renderer> rend;
  void Start() override;
  void Update() override;

 private:
  double start_ = 0;
};

}  // namespace tv
