#pragma once
#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

namespace tv {

// A camera-rig virtual camera: a pose with a priority. The live one (highest priority among the
// enabled ones, the later enabled winning ties) is where the real camera should look from.
class VirtualCamera : public MonoBehaviour {
  TV_CLASS(VirtualCamera, MonoBehaviour)
 public:
  static void Reflect(Reflector<VirtualCamera>& r);

  int priority = 10;
  float fieldOfView = 60.0f;

  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Vector3 forward() const;
  void SetForward(const Vector3& f);

  static VirtualCamera* Live();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace tv
