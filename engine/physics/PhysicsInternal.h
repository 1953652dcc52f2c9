#pragma once
// Bullet side of the physics bridge; only the engine's physics sources include this.
//
// Frames: positions, rotations and vectors go to Bullet unchanged. Bullet's algebra (quaternions,
// cross products, the solver) does not depend on which handedness a frame is drawn in; what the
// engine fixes is the sense of rotation, and that is the algebra's: a positive turn about +Y takes
// +Z (forward) towards +X (right), in the engine and in Bullet alike. So the bridge is the
// identity, kept in these helpers so that it stays in one place, and game code never sees Bullet's
// types.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RaycastWheels.h"
#include "engine/physics/Rigidbody.h"

namespace tv {
namespace physics_detail {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) {
  return Vector3(static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z()));
}
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) {
  return Quaternion(static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
                    static_cast<float>(q.z()));
}
inline btTransform MakeBt(const Vector3& p, const Quaternion& q) {
  return btTransform(ToBt(q), ToBt(p));
}

// A new Bullet shape for a collider's geometry scaled by `scale`, centred on the shape's origin
// (the caller applies the centre offset). The caller owns it.
btCollisionShape* MakeBulletShape(const Collider& c, const Vector3& scale);

// Broadphase groups: statics never pair with statics or kinematics; triggers pair with all.
enum Group : int {
  kGroupDynamic = 1,
  kGroupStatic = 2,
  kGroupKinematic = 4,
  kGroupTrigger = 8,
  kGroupAll = 15,
};

enum class Kind { Body, Static, Trigger };

struct BodyRecord {
  Kind kind = Kind::Static;
  Rigidbody* rb = nullptr;           // Body: the body; Trigger: the body it rides on (may be null)
  Rigidbody* carrier = nullptr;      // Static: the body it sits under without moving (a mesh)
  std::vector<Collider*> colliders;  // Body: solid colliders in child order; else the one collider
  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btCollisionShape>> childShapes;
  bool compound = false;
  std::unique_ptr<btCollisionObject> object;  // a btRigidBody for Body records
  Transform* follow = nullptr;                // whose pose the object takes
  uint64_t stamp = 0;                         // follow's hierarchy stamp when last synced
  Vector3 scale{1, 1, 1};                     // follow's scale the shape was built for
  Vector3 com{0, 0, 0};                       // Body: centre of mass in the object's frame
  Vector3 preVelocity{0, 0, 0};               // linear velocity before the last step
  Vector3 kinematicVelocity{0, 0, 0};
  bool hasMoveTarget = false, hasRotTarget = false;
  Vector3 moveTarget{0, 0, 0};
  Quaternion rotTarget{1, 0, 0, 0};
  bool inWorld = false;
  bool dirty = true;
  bool dead = false;

  btRigidBody* body() const { return static_cast<btRigidBody*>(object.get()); }
  // The collider's attached body as the physics world knows it.
  Rigidbody* Carrier() const { return kind == Kind::Static ? carrier : rb; }
  bool dynamic() const { return kind == Kind::Body && rb && !rb->isKinematic(); }
  bool kinematic() const { return kind == Kind::Body && rb && rb->isKinematic(); }
  // The collider behind a contact with this record (child index for compound bodies).
  Collider* ColliderAt(int index) const {
    if (colliders.empty()) return nullptr;
    if (!compound) return colliders[0];
    if (index < 0 || static_cast<size_t>(index) >= colliders.size()) return colliders[0];
    return colliders[static_cast<size_t>(index)];
  }
};

// A ray through the world: boxes and spheres are tested exactly, other shapes by Bullet.
void RayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& cb);
// The same exact test against one object the caller already found (no broad phase, no filter).
void RayTestObject(const btCollisionObject* obj, const btVector3& from, const btVector3& to,
                   btCollisionWorld::RayResultCallback& cb);

// Object pose of the follow transform, with a local offset (collider centre) applied.
btTransform PoseOf(const Transform* t, const Vector3& localOffset);

}  // namespace physics_detail

struct RaycastWheels::Vehicle {
  std::unique_ptr<btVehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  btRaycastVehicle::btVehicleTuning tuning;
  std::vector<const btCollisionObject*> hits;  // ground object per Bullet wheel, last step
  btRigidBody* chassis = nullptr;
};

}  // namespace tv
