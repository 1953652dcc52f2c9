#include "platform/vehicle/CarController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/io/Debug.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "platform/vehicle/BehaviorPreset.h"
#include "platform/vehicle/TyreSmoke.h"
#include "platform/vehicle/WheelCollider.h"

namespace tv {

namespace {
constexpr float kGravity = 9.81f;
// A slide starts past this angle (degrees) and ends below the lower one.
constexpr float kSlideEnter = 8.0f;
constexpr float kSlideExit = 4.0f;
constexpr float kSlideMinSpeed = 25.0f;  // km/h
constexpr float kSlideEndSpeed = 15.0f;
// Nitro: a full reservoir lasts about four seconds at full boost and refills at 2.5 per second
// after two seconds without boost.
constexpr float kNitroDrain = 25.0f;
constexpr float kNitroRefill = 2.5f;
constexpr float kNitroRefillDelay = 2.0f;
constexpr float kNitroSpeedBonus = 1.2f;
}  // namespace

void CarController::Reflect(Reflector<CarController>& r) {
  TV_FIELD(r, gasInput);
  TV_FIELD(r, brakeInput);
  TV_FIELD(r, steerInput);
  TV_FIELD(r, handbrakeInput);
  TV_FIELD(r, boostInput);
  TV_FIELD(r, canControl);
  TV_FIELD(r, externalController);
  TV_FIELD(r, engineRunning);
  TV_FIELD(r, fuelTank);
  TV_FIELD(r, fuelTankCapacity);
  TV_FIELD(r, fuelConsumptionRate);
  TV_FIELD(r, fuelInput);
  TV_FIELD(r, NoS);
  TV_FIELD(r, useNOS);
  TV_FIELD(r, maxspeed);
  TV_FIELD(r, behaviorType);
  TV_FIELD(r, overrideBehavior);
  TV_FIELD(r, tyreGrip);
  TV_FIELD(r, engineForce);
  TV_FIELD(r, enginePower);
  TV_FIELD(r, brakeForce);
  TV_FIELD(r, handbrakeForce);
  TV_FIELD(r, COM);
  r.Property("speed", &CarController::speed);
  r.Property("engineRPM", &CarController::engineRPM);
  r.Property("currentGear", &CarController::currentGear);
  TV_OP(r, StartEngine);
  TV_OP(r, KillEngine);
  TV_OP(r, KillOrStartEngine);
  TV_OP(r, ResetCar);
  TV_OP(r, PreviewSmokeParticle);
}

Rigidbody* CarController::rigid() const { return rb_.get(); }

const std::vector<WheelCollider*>& CarController::wheels() const {
  liveWheels_.clear();
  for (auto& w : wheels_)
    if (w) liveWheels_.push_back(w.get());
  return liveWheels_;
}

void CarController::Awake() {
  rb_ = GetComponent<Rigidbody>();
  if (!rb_)
    Debug::LogError(gameObject->name() + ": a car controller needs a rigid body on its object");
}

void CarController::Start() { FindWheels(); }

void CarController::FindWheels() {
  wheels_.clear();
  front_.clear();
  for (WheelCollider* w : gameObject->GetComponentsInChildren<WheelCollider>(true)) {
    wheels_.emplace_back(w);
    // In the body's frame, ahead of the middle is the front axle.
    const Vector3 local =
        glm::inverse(transform->rotation()) * (w->transform->position() - transform->position());
    front_.push_back(local.z > 0);
  }
  liveWheels_.reserve(wheels_.size());
}

// A switched-off controller leaves no drive or brake on the wheels behind it.
void CarController::OnDisable() {
  for (auto& w : wheels_)
    if (WheelCollider* wc = w.get()) {
      wc->SetMotorTorque(0);
      wc->SetBrakeTorque(0);
    }
}

void CarController::OnDestroy() {
  if (activePlayer_.get() == this) activePlayer_ = nullptr;
}

namespace {
void RegisterActiveReset(Ref<CarController>& slot) {
  static const bool once =
      (RegisterStaticReset("CarController::activePlayer", [&slot] { slot = nullptr; }), true);
  (void)once;
}
}  // namespace

CarController* CarController::ActivePlayerVehicle() {
  RegisterActiveReset(activePlayer_);
  if (CarController* c = activePlayer_.get())
    if (c->gameObject->activeInHierarchy() && !c->gameObject->IsDestroying()) return c;
  if (!World::TryCurrent()) return nullptr;
  // Found once, kept until it goes away (traffic asks every step, on foot too, where there is
  // none: the search stops at the first one and builds no list).
  CarController* found = nullptr;
  World::Current().ForEachObject(false, [&](GameObject* g) {
    if (!g->CompareTag("Player")) return true;
    found = g->GetComponent<CarController>();
    return found == nullptr;
  });
  if (found) activePlayer_ = found;
  return found;
}

void CarController::SetActivePlayerVehicle(CarController* car) {
  RegisterActiveReset(activePlayer_);
  activePlayer_ = car;
}

void CarController::StartEngine() {
  if (fuelTank <= 0) {
    Debug::Log(gameObject->name() + ": the engine will not start on an empty tank");
    return;
  }
  engineRunning = true;
}
void CarController::KillEngine() { engineRunning = false; }
void CarController::KillOrStartEngine() {
  if (engineRunning)
    KillEngine();
  else
    StartEngine();
}

void CarController::ResetCar() {
  if (resetHook) {
    resetHook();
    return;
  }
  // Without a hook: back on its wheels where it stands, facing the way it faced.
  const Vector3 f = transform->forward();
  const float yaw = glm::degrees(std::atan2(f.x, f.z));
  transform->SetPositionAndRotation(transform->position() + Vector3(0, 1, 0), Euler(0, yaw, 0));
  if (Rigidbody* rb = rb_.get()) {
    rb->SetVelocity(Vector3(0));
    rb->SetAngularVelocity(Vector3(0));
  }
}

void CarController::PreviewSmokeParticle(bool on) {
  if (TyreSmoke* s = GetComponent<TyreSmoke>()) s->SetPreview(on);
}

void CarController::FixedUpdate() { Drive(Time::fixedDeltaTime); }

// The marker in the body's frame. A marker under the car is composed from its local poses, which
// do not change as the car drives; the difference of world positions would carry float noise
// that grows with the distance from the origin, and each change rebuilds the body.
Vector3 CarController::ComInBody(const Transform* com) const {
  Vector3 p = com->localPosition();
  for (const Transform* t = com->parent(); t; t = t->parent()) {
    if (t == transform) return transform->lossyScale() * p;
    p = t->localPosition() + t->localRotation() * (t->localScale() * p);
  }
  return glm::inverse(transform->rotation()) * (com->position() - transform->position());
}

void CarController::Drive(float dt) {
  Rigidbody* rb = rb_.get();
  if (!rb || dt <= 0) return;
  if (!overrideBehavior) behaviorType = VehicleSettings::Get().behaviorType;
  const BehaviorPreset& P = BehaviorPreset::For(behaviorType);
  if (Transform* com = COM.get()) rb->SetCenterOfMass(ComInBody(com));

  float gas = canControl ? std::clamp(gasInput, 0.0f, 1.0f) : 0.0f;
  float brake = canControl ? std::clamp(brakeInput, 0.0f, 1.0f) : 0.0f;
  const float steer = canControl ? std::clamp(steerInput, -1.0f, 1.0f) : 0.0f;
  const float hand = canControl ? std::clamp(handbrakeInput, 0.0f, 1.0f) : 0.0f;
  const float boost = canControl ? std::clamp(boostInput, 1.0f, 2.5f) : 1.0f;

  if (fuelTank <= 0) {
    fuelTank = 0;
    engineRunning = false;
  }
  fuelInput = engineRunning ? gas : 0.0f;

  const Vector3 up = transform->up(), fwd = transform->forward(), right = transform->right();
  const Vector3 v = rb->velocity();
  const Vector3 vPlane = v - up * glm::dot(v, up);
  const float vf = glm::dot(v, fwd);
  const float planeSpeed = Magnitude(vPlane);
  speed_ = Magnitude(v) * 3.6f;
  int grounded = 0;
  for (auto& w : wheels_)
    if (w && w->isGrounded()) ++grounded;

  // The slide angle: from the heading to the direction of travel, positive when travel is to the
  // right of the nose. Going backwards is no slide.
  float beta = 0;
  if (planeSpeed > 1.0f && (vf > 0 || speed_ > kSlideMinSpeed))
    beta = glm::degrees(std::atan2(glm::dot(vPlane, right), glm::dot(vPlane, fwd)));
  slideAngle_ = beta;
  const float betaRate = (beta - prevSlideAngle_) / dt;
  prevSlideAngle_ = beta;

  // Brake held at a standstill (or already rolling back) drives backwards.
  float throttle = fuelInput;
  float dir = 1;
  if (brake > 0.05f && vf < 1.0f && speed_ < kSlideMinSpeed) {
    throttle = engineRunning ? brake : 0.0f;
    dir = -1;
    brake = 0;
  }

  boosting_ = useNOS && boost > 1.01f && NoS > 0 && throttle > 0 && dir > 0;
  if (boosting_) {
    NoS = std::max(0.0f, NoS - kNitroDrain * (boost - 1.0f) / 1.5f * dt);
    sinceBoost_ = 0;
  } else {
    sinceBoost_ += dt;
    if (sinceBoost_ > kNitroRefillDelay) NoS = std::min(100.0f, NoS + kNitroRefill * dt);
  }

  // Drive: grip-limited at low speed, power-limited above, tapering off at the top speed.
  float drive = std::min(engineForce, enginePower / std::max(std::abs(vf), 1.0f)) * throttle;
  if (boosting_) drive *= boost;
  const float cap = dir > 0 ? maxspeed * (boosting_ ? kNitroSpeedBonus : 1.0f) : maxReverseSpeed;
  const float over = (std::abs(vf) * 3.6f - (cap - 4.0f)) / 4.0f;
  if (over > 0) drive *= std::clamp(1.0f - over, 0.0f, 1.0f);
  drive *= dir;

  // Slide state and rear grip.
  if (!sliding_ && std::abs(beta) > kSlideEnter && speed_ > kSlideMinSpeed && grounded >= 2)
    sliding_ = true;
  if (sliding_ && (std::abs(beta) < kSlideExit || speed_ < kSlideEndSpeed)) sliding_ = false;
  const bool handOn = hand > 0.1f;
  float target = 1.0f;
  if (handOn) {
    target = P.handbrakeRearGrip;
  } else if (sliding_) {
    // Past the hold angle the rear bites again, so a slide settles instead of spinning.
    const float back = std::clamp((std::abs(beta) - P.holdAngle) / 25.0f, 0.0f, 1.0f);
    target = P.slideRearGrip + (1.0f - P.slideRearGrip) * back;
  }
  if (target < rearGripScale_)
    rearGripScale_ = target;
  else
    rearGripScale_ = std::min(target, rearGripScale_ + P.gripRecovery * dt);

  // Steering lock shrinks with speed; a slide gets extra lock and some automatic counter-steer.
  float lock = P.steerLow + (P.steerHigh - P.steerLow) * std::clamp(speed_ / 150.0f, 0.0f, 1.0f);
  if (sliding_) lock += P.steerSlideExtra;
  float steerDeg = steer * lock;
  if (sliding_) steerDeg += P.counterSteerAssist * beta;
  steerDeg = std::clamp(steerDeg, -lock, lock);

  // While sliding, part of the drive pushes the car along its travel instead of spinning the rear.
  const float driveShare = sliding_ && dir > 0 ? P.slideDriveShare : 1.0f;
  int rear = 0;
  for (size_t i = 0; i < wheels_.size(); ++i)
    if (wheels_[i] && !front_[i]) ++rear;
  for (size_t i = 0; i < wheels_.size(); ++i) {
    WheelCollider* w = wheels_[i].get();
    if (!w) continue;
    const bool front = front_[i];
    float wheelDrive = 0, wheelBrake = 0;
    if (front) {
      wheelBrake = brake * brakeForce * 0.3f;
      w->SetSteerAngle(steerDeg);
      w->SetGrip(tyreGrip * P.frontGrip);
    } else {
      wheelDrive = rear > 0 && !handOn ? drive * driveShare / static_cast<float>(rear) : 0.0f;
      wheelBrake = brake * brakeForce * 0.2f +
                   (rear > 0 ? hand * handbrakeForce / static_cast<float>(rear) : 0.0f);
      w->SetGrip(tyreGrip * P.rearGrip * rearGripScale_);
    }
    w->SetMotorTorque(wheelDrive * w->radius());
    w->SetBrakeTorque(wheelBrake * w->radius());
  }

  const float m = rb->mass();
  if (sliding_ && grounded >= 2) {
    // Damp changes of the slide angle, and turn the car back before it spins.
    // Past 120 degrees the car has spun round; it is left to stop rather than turned further.
    const float guard =
        std::abs(beta) > 120.0f ? 0.0f : beta - std::clamp(beta, -P.maxSlideAngle, P.maxSlideAngle);
    const float yawAcc = glm::radians(betaRate) * P.yawDamping + glm::radians(guard) * P.spinGuard;
    rb->AddTorque(up * yawAcc, ForceMode::Acceleration);
    if (throttle > 0 && dir > 0 && speed_ < cap && planeSpeed > 0.1f && !handOn) {
      const Vector3 along = vPlane / planeSpeed;
      rb->AddForce(along * (P.speedKeeping * throttle), ForceMode::Acceleration);
      rb->AddForce(along * (std::abs(drive) * (1.0f - driveShare)));
    }
  }

  // Air drag and rolling resistance; a closed throttle also brakes a little through the engine.
  rb->AddForce(-v * (airDrag * Magnitude(v)));
  if (grounded > 0 && planeSpeed > 0.01f) {
    const float fade = std::min(1.0f, planeSpeed / 0.5f);
    rb->AddForce(-vPlane / planeSpeed * (rollingResistance * m * kGravity * fade));
    if (throttle < 0.05f && std::abs(vf) > 0.01f)
      rb->AddForce(-fwd *
                   (std::copysign(1.0f, vf) * 0.05f * m * kGravity * std::min(1.0f, std::abs(vf))));
  }

  // A made-up gearbox for the revs: the sound and the fuel burn follow them.
  const float gearSpan = std::max(10.0f, maxspeed / static_cast<float>(std::max(1, gears)));
  const float kmh = std::abs(vf) * 3.6f;
  // A float reaches an int only finite and in range: a body driven past float range (absurd
  // tuning data) shows first gear rather than undefined behaviour.
  const float gearAt = kmh / gearSpan;
  gear_ = std::isfinite(gearAt)
              ? std::clamp(static_cast<int>(std::clamp(gearAt, 0.0f, 1000.0f)) + 1, 1,
                           std::max(1, gears))
              : 1;
  const float inGear =
      std::clamp((kmh - static_cast<float>(gear_ - 1) * gearSpan) / gearSpan, 0.0f, 1.0f);
  float targetRpm = engineRunning ? minRpm + (maxRpm - minRpm) *
                                                 (kmh < 1 ? throttle * 0.3f : 0.3f + 0.7f * inGear)
                                  : 0.0f;
  rpm_ += (targetRpm - rpm_) * std::min(1.0f, 8.0f * dt);
  const float revs =
      maxRpm > minRpm ? std::clamp((rpm_ - minRpm) / (maxRpm - minRpm), 0.0f, 1.0f) : 0.0f;
  if (engineRunning) {
    const float burn = 0.002f + fuelInput * (0.05f + 0.2f * revs) * (boosting_ ? 1.5f : 1.0f);
    fuelTank = std::max(0.0f, fuelTank - burn * fuelConsumptionRate * dt);
  }
}

}  // namespace tv
