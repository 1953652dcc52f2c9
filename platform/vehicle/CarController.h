#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "platform/vehicle/VehicleSettings.h"

namespace tv {

class Rigidbody;
class Transform;
class WheelCollider;
class TyreSmoke;

// The drivable car: a rigid body on ray-cast wheels, driven through its inputs. Speeds in km/h.
//
// Handling is our own on top of the wheels: drive limited by grip and power, air drag and rolling
// resistance, brakes, speed-dependent steering, and a slide model — the handbrake lets the rear
// go, a slide keeps the rear grip low while yaw damping, a spin guard, speed keeping and a share of
// automatic counter-steer keep it controllable; the presets decide how much of each.
class CarController : public MonoBehaviour {
  TV_CLASS(CarController, MonoBehaviour)
 public:
  static void Reflect(Reflector<CarController>& r);

  // Inputs, written every frame by the drive panel or an autopilot.
  float gasInput = 0;        // 0..1 (more is taken as 1)
  float brakeInput = 0;      // 0..1; held near standstill it reverses
  float steerInput = 0;      // -1 left .. 1 right
  float handbrakeInput = 0;  // 0..1
  float boostInput = 1;      // 1 none .. 2.5 full nitro

  bool canControl = true;           // false: inputs are ignored and the car coasts
  bool externalController = false;  // an autopilot drives it; the player's panel leaves it alone
  bool engineRunning = true;
  float fuelTank = 62;  // litres
  float fuelTankCapacity = 62;
  float fuelConsumptionRate = 1;  // multiplies the burn
  float fuelInput = 0;            // the throttle the engine gets this step
  float NoS = 100;                // nitro reservoir 0..100
  bool useNOS = true;             // this car has nitro
  float maxspeed = 160;           // km/h
  BehaviorType behaviorType = BehaviorType::Custom;
  bool overrideBehavior = false;  // false: follow the global preset
  // Tuning of the car itself.
  float tyreGrip = 2.0f;        // the tyres' own grip; presets scale it
  float engineForce = 6000;     // N at the driven wheels, at low speed
  float enginePower = 140000;   // W
  float brakeForce = 12000;     // N over all wheels
  float handbrakeForce = 3000;  // N over the rear wheels
  float airDrag = 0.38f;        // N per (m/s)^2
  float rollingResistance = 0.015f;
  float maxReverseSpeed = 30;  // km/h
  float minRpm = 800, maxRpm = 7000;
  int gears = 6;
  Ref<Transform> COM;  // optional centre-of-mass marker, read every step

  // Installed by game code: what ResetCar does (the career puts the car back at its last ring).
  std::function<void()> resetHook;

  float speed() const { return speed_; }  // km/h, always positive
  float engineRPM() const { return rpm_; }
  int currentGear() const { return gear_; }
  bool isSliding() const { return sliding_; }
  float slideAngle() const { return slideAngle_; }  // degrees, heading to travel, signed
  bool boosting() const { return boosting_; }
  // The wheels still there, in the order found. The list is the car's own, refreshed by each
  // call (it never grows past the wheels found, so walking it allocates nothing).
  const std::vector<WheelCollider*>& wheels() const;
  Rigidbody* rigid() const;

  void StartEngine();
  void KillEngine();
  void KillOrStartEngine();
  void ResetCar();
  // Shows the tyre smoke for a moment even standing still (the garage preview).
  void PreviewSmokeParticle(bool on);

  // The car the player drives: the one made active last, else the first one tagged "Player".
  static CarController* ActivePlayerVehicle();
  static void SetActivePlayerVehicle(CarController* car);

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void FindWheels();
  void Drive(float dt);
  Vector3 ComInBody(const Transform* com) const;
  static inline Ref<CarController> activePlayer_;

  std::vector<Ref<WheelCollider>> wheels_;
  mutable std::vector<WheelCollider*> liveWheels_;
  std::vector<bool> front_;
  Ref<Rigidbody> rb_;
  float speed_ = 0, rpm_ = 800;
  int gear_ = 1;
  bool sliding_ = false, boosting_ = false;
  float slideAngle_ = 0, prevSlideAngle_ = 0;
  float rearGripScale_ = 1;
  float sinceBoost_ = 10;
};

}  // namespace tv
