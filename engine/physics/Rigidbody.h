#pragma once
#include <cmath>
#include <memory>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RaycastWheels.h"

namespace tv {

namespace physics_detail {
struct BodyRecord;
}

enum RigidbodyConstraints {
  kFreezeNone = 0,
  kFreezePositionX = 2,
  kFreezePositionY = 4,
  kFreezePositionZ = 8,
  kFreezeRotationX = 16,
  kFreezeRotationY = 32,
  kFreezeRotationZ = 64,
  kFreezePosition = 14,
  kFreezeRotation = 112,
};

// A simulated body. Its solid colliders are those on its object and its children that have no
// body of their own. Drag works as v <- v * (1 - drag * dt) per step, clamped at 0.
// Kinematic bodies are moved by their transform or MovePosition and push dynamic ones; switching
// to kinematic stops the body dead, switching back releases it at rest.
class Rigidbody : public Component {
  TV_CLASS(Rigidbody, Component)
 public:
  static void Reflect(Reflector<Rigidbody>& r);
  Rigidbody();
  ~Rigidbody() override;

  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  Vector3 angularVelocity() const;  // radians per second, world axes
  void SetAngularVelocity(const Vector3& w);

  float mass() const { return mass_; }
  void SetMass(float m);
  float drag() const { return drag_; }
  void SetDrag(float d) { drag_ = std::isfinite(d) ? (d < 0 ? 0 : d) : drag_; }
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d) { angularDrag_ = std::isfinite(d) ? (d < 0 ? 0 : d) : angularDrag_; }
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool g);
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool k);
  int constraints() const { return constraints_; }
  void SetConstraints(int c);

  // Local to the object; by default the middle of the solid colliders.
  Vector3 centerOfMass() const;
  void SetCenterOfMass(const Vector3& local);
  void ResetCenterOfMass();
  Vector3 worldCenterOfMass() const;

  Vector3 position() const;
  Quaternion rotation() const;
  // Kinematic: reach this pose at the next step (with the matching velocity). Dynamic: teleport.
  void MovePosition(const Vector3& p);
  void MoveRotation(const Quaternion& q);

  void AddForce(const Vector3& f, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vector3& f, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& f, const Vector3& worldPoint,
                          ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& t, ForceMode mode = ForceMode::Force);
  Vector3 GetPointVelocity(const Vector3& worldPoint) const;

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  // Ray-cast wheels hung under this body (the vehicle package uses them).
  RaycastWheels& wheels();
  bool hasWheels() const { return wheels_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

  // -- the physics world's --
  physics_detail::BodyRecord* record_ = nullptr;
  bool customCom_ = false;
  Vector3 com_{0, 0, 0};
  // Kept while no Bullet body exists yet, applied when it is built.
  Vector3 pendingVelocity_{0, 0, 0};
  Vector3 pendingAngular_{0, 0, 0};
  Vector3 pendingForce_{0, 0, 0};
  Vector3 pendingTorque_{0, 0, 0};

 private:
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  int constraints_ = kFreezeNone;
  std::unique_ptr<RaycastWheels> wheels_;
};

}  // namespace tv
