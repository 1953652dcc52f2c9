#pragma once
#include <cmath>
#include "engine/core/Component.h"
#include "engine/physics/RaycastWheels.h"

namespace tv {

class Rigidbody;
class Transform;
class Collider;

// One ray-cast wheel of the body above it. Its object marks the top of the suspension; the wheel
// hangs below it by up to suspensionDistance. Torques in N m, angles in degrees (steer positive
// to the right). The visual wheel, when set, is placed every frame, camber included.
class WheelCollider : public MonoBehaviour {
  TV_CLASS(WheelCollider, MonoBehaviour)
 public:
  static void Reflect(Reflector<WheelCollider>& r);

  Ref<Transform> wheelModel;

  float radius() const { return setup_.radius; }
  void SetRadius(float r);
  float suspensionDistance() const { return setup_.suspensionDistance; }
  void SetSuspensionDistance(float d);
  float suspensionSpring() const { return setup_.stiffness; }
  void SetSuspensionSpring(float k);
  float suspensionDamper() const { return setup_.dampingCompression; }
  void SetSuspensionDamper(float d);
  float grip() const { return setup_.frictionSlip; }
  void SetGrip(float g);
  float camber() const { return camber_; }
  void SetCamber(float degrees) { camber_ = std::isfinite(degrees) ? degrees : camber_; }

  float motorTorque() const { return motorTorque_; }
  void SetMotorTorque(float t);
  float brakeTorque() const { return brakeTorque_; }
  void SetBrakeTorque(float t);
  float steerAngle() const { return steerAngle_; }
  void SetSteerAngle(float a);

  bool isGrounded() const;
  float rpm() const;
  const WheelState& state() const;
  Collider* groundCollider() const;
  // Wheel centre and orientation in world space, camber included.
  void GetWorldPose(Vector3& position, Quaternion& rotation) const;

  // Takes the camber and the suspension again and re-seats the visual wheel.
  void ReAlign();

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Attach();
  void Detach();
  void Push();
  void PushInputs();
  RaycastWheels* wheels() const;

  WheelSetup setup_;
  float camber_ = 0;
  float motorTorque_ = 0, brakeTorque_ = 0, steerAngle_ = 0;
  Ref<Rigidbody> body_;
  int id_ = -1;
};

}  // namespace tv
