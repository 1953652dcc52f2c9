#pragma once
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"

namespace tv {

class Collider;
class Rigidbody;

// How one ray-cast wheel hangs under its body. Lengths in metres; the mount is the top of the
// suspension in the body object's local frame, the wheel hangs below it along local -Y.
struct WheelSetup {
  Vector3 mount{0, 0, 0};
  float radius = 0.35f;
  float suspensionDistance = 0.3f;  // rest length of the spring
  float maxTravel = 0.3f;           // how far it may compress or extend from rest
  float stiffness = 30.0f;          // per kilogram of body, as the solver measures it
  float dampingCompression = 2.0f;
  float dampingRelaxation = 3.0f;
  float frictionSlip = 2.0f;  // grip: how much side and drive force the tyre holds before sliding
  float rollInfluence = 0.1f;
  float maxSuspensionForce = 100000.0f;
};

// What a wheel knows after the last step.
struct WheelState {
  bool grounded = false;
  Vector3 contactPoint{0, 0, 0};
  Vector3 contactNormal{0, 1, 0};
  Ref<Collider> ground;        // reads null once that collider is gone, steps or not
  float suspensionLength = 0;  // current spring length
  float skid = 0;              // 0 gripping .. 1 fully sliding
  float forwardSpeed = 0;      // m/s of the contact patch along the wheel's heading
  float sideSpeed = 0;         // m/s across it
  float spinDegrees = 0;       // accumulated rolling angle, for the visual wheel
  float rpm = 0;
};

// The ray-cast wheels of one body: setups and inputs live here and survive the body being rebuilt;
// the physics world turns them into a Bullet ray-cast vehicle on the body.
class RaycastWheels {
 public:
  RaycastWheels();
  ~RaycastWheels();

  int Add(const WheelSetup& s);  // returns an id
  void Remove(int id);
  bool Has(int id) const;
  const WheelSetup& setup(int id) const;
  void SetSetup(int id, const WheelSetup& s);
  // Drive and brake forces in newtons at the contact patch; steer in degrees, positive turns right.
  void SetInputs(int id, float driveForce, float brakeForce, float steerDegrees);
  float steer(int id) const;
  const WheelState& state(int id) const;
  // The wheel centre and orientation in world space (steer and spin included, no camber).
  void WorldPose(int id, Vector3& position, Quaternion& rotation) const;
  int count() const;

  struct Slot {
    bool used = false;
    WheelSetup setup;
    float drive = 0, brake = 0, steerDeg = 0;
    WheelState state;
    int bulletIndex = -1;
  };
  std::vector<Slot>& slots() { return slots_; }
  // Set by the physics world when the Bullet vehicle is (re)built.
  struct Vehicle;
  std::unique_ptr<Vehicle> vehicle;
  Rigidbody* owner = nullptr;
  bool topologyDirty = true;  // wheels added or removed: the vehicle is rebuilt

 private:
  std::vector<Slot> slots_;
};

}  // namespace tv
