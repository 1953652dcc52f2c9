#pragma once
#include "engine/core/Component.h"
#include "engine/core/Statics.h"

namespace tv {

// The garage's choice of car and tuning, carried into the gameplay scene. Memory only, never
// saved: every launch starts from zero. One per application, kept across scene loads.
class SharedObject : public MonoBehaviour {
  TV_CLASS(SharedObject, MonoBehaviour)
 public:
  static void Reflect(Reflector<SharedObject>& r);
  static inline Ref<SharedObject> Instance;

  int CarIndex = 0;
  float CarSuspension = 0.0f;
  float CarCamber = 0.0f;
  int CarRimsIndex = 0;

  void Awake() override;
  void Start() override;
};

}  // namespace tv
