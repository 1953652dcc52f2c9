#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace tv {

class OrbitCamera;

// Lets the garage camera orbit only while a finger is down and the garage allows it (the tuning
// and rims screens forbid it while the camera glides to their anchors).
class OrbitListener : public MonoBehaviour {
  TV_CLASS(OrbitListener, MonoBehaviour)
 public:
  static void Reflect(Reflector<OrbitListener>& r);

  bool CanRotate = true;
  Ref<OrbitCamera> orbit;  // the camera's orbit behaviour; the one beside this when not set

  void Awake() override;
  void Update() override;
};

}  // namespace tv
