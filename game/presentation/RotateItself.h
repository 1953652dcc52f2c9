#pragma once
#include "engine/core/Component.h"
#include "engine/core/Statics.h"

namespace tv {

class Collider;
class Transform;

// A sign that turns to face the player every updateInterval seconds, unless the player stands
// inside its trigger.
class RotateItself : public MonoBehaviour {
  TV_CLASS(RotateItself, MonoBehaviour)
 public:
  static void Reflect(Reflector<RotateItself>& r);
  static inline Ref<RotateItself> instance;

  Ref<Transform> player;
  float updateInterval = 2;
  bool player_Triggered = false;

  void Start() override;
  void UpdateRotation();
  void OnTriggerEnter(Collider* other) override;
  void OnTriggerExit(Collider* other) override;
};

}  // namespace tv
