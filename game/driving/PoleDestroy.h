#pragma once
#include "engine/core/Component.h"

namespace tv {

class Rigidbody;

// A road-side pole that stands still until something hits it.
class PoleDestroy : public MonoBehaviour {
  TV_CLASS(PoleDestroy, MonoBehaviour)
 public:
  static void Reflect(Reflector<PoleDestroy>& r);

  Ref<Rigidbody> body;

  void Start() override;
  void FixedUpdate() override;

 private:
  bool slept_ = false;
};

}  // namespace tv
