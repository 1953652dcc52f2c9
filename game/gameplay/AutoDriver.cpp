#include "game/gameplay/AutoDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/io/Debug.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "platform/vehicle/CarController.h"

namespace tv {
namespace {
constexpr float kDeg = 57.29578f;

float YawOf(float x, float z) { return std::atan2(x, z) * kDeg; }
float Wrap(float a) {
  while (a > 180) a -= 360;
  while (a < -180) a += 360;
  return a;
}
float Flat(const Vector3& a, const Vector3& b) { return std::hypot(b.x - a.x, b.z - a.z); }
// 0..1 along a→b of the point nearest p (in the ground plane).
float Along(const Vector3& a, const Vector3& b, const Vector3& p) {
  const float dx = b.x - a.x, dz = b.z - a.z, len2 = dx * dx + dz * dz;
  if (len2 < 1e-6f) return 1;
  return ((p.x - a.x) * dx + (p.z - a.z) * dz) / len2;
}
}  // namespace

void AutoDriver::Reflect(Reflector<AutoDriver>& r) {
  TV_FIELD(r, Waypoints);
  TV_FIELD(r, driving);
  TV_FIELD(r, topSpeed);
  TV_FIELD(r, cornerSpeed);
  TV_FIELD(r, lookAhead);
  TV_FIELD(r, driftMinTurn);
  TV_FIELD(r, driftAngle);
  TV_OP(r, StartDriving);
  TV_OP(r, StopDriving);
}

CarController* AutoDriver::Car() const { return CarController::ActivePlayerVehicle(); }

void AutoDriver::StartDriving() {
  if (Waypoints.size() < 2 && CourseLine) Waypoints = CourseLine();
  if (Waypoints.size() < 2) Debug::Log("AutoDriver: no course line here; driving straight on");
  segment_ = 0;
  slideTimer_ = 0;
  driving = true;
}

void AutoDriver::StopDriving() {
  driving = false;
  if (CarController* car = Car()) {
    car->externalController = false;  // the touch controls drive again
    car->gasInput = car->brakeInput = car->steerInput = car->handbrakeInput = 0;
  }
}

Vector3 AutoDriver::Target(const Vector3& from, float ahead, int& segment) const {
  const int last = static_cast<int>(Waypoints.size()) - 1;
  while (segment < last - 1 && Along(Waypoints[segment], Waypoints[segment + 1], from) >= 1)
    ++segment;
  const float t = std::clamp(Along(Waypoints[segment], Waypoints[segment + 1], from), 0.f, 1.f);
  Vector3 p = Waypoints[segment] + (Waypoints[segment + 1] - Waypoints[segment]) * t;
  for (int i = segment + 1; i <= last; ++i) {
    const float d = Flat(p, Waypoints[i]);
    if (d >= ahead) return p + (Waypoints[i] - p) * (ahead / d);
    ahead -= d;
    p = Waypoints[i];
  }
  // Past the last point: keep going the way the line ends.
  const Vector3 dir = Waypoints[last] - Waypoints[last - 1];
  const float len = std::max(0.01f, Flat(Waypoints[last - 1], Waypoints[last]));
  return p + dir * ((ahead + 20) / len);
}

// The sharpest bend (turns of nearby points summed, + right) within `within` metres, and how far
// away it starts.
float AutoDriver::TurnAhead(int segment, const Vector3& from, float within, float& distance) const {
  const int last = static_cast<int>(Waypoints.size()) - 1;
  float best = 0, run = 0, runStart = 0, d = Flat(from, Waypoints[segment + 1]);
  distance = within;
  Vector3 prevDir = Waypoints[segment + 1] - Waypoints[segment];
  for (int i = segment + 1; i < last && d < within; ++i) {
    const Vector3 dir = Waypoints[i + 1] - Waypoints[i];
    const float turn = Wrap(YawOf(dir.x, dir.z) - YawOf(prevDir.x, prevDir.z));
    const float len = Flat(Waypoints[i], Waypoints[i + 1]);
    if (std::abs(turn) > 2 && (run == 0 || (turn > 0) == (run > 0))) {
      if (run == 0) runStart = d;
      run += turn;
    } else if (std::abs(turn) > 2) {
      run = turn;
      runStart = d;
    }
    if (std::abs(run) > std::abs(best)) {
      best = run;
      distance = runStart;
    }
    if (len > 45) run = 0;  // a long straight ends a bend
    d += len;
    prevDir = dir;
  }
  return best;
}

float AutoDriver::SteerFor(float headingError, float slideAngle, bool drifting) {
  // The front wheels point at the aim; in a slide that is the counter-steer (the nose is turned
  // away from the travel), and the slide angle the car is asked to hold adds to it.
  const float s = drifting ? headingError / 15.f + slideAngle / 30.f : headingError / 20.f;
  return std::clamp(s, -1.f, 1.f);
}

void AutoDriver::Update() {
  if (!driving) return;
  CarController* car = Car();
  if (!car) return;
  car->externalController = true;  // so the touch controls do not write over these inputs
  Transform* t = car->gameObject->transform();
  const Vector3 pos = t->position(), fwd = t->forward();
  const float heading = YawOf(fwd.x, fwd.z);
  const float kmh = car->speed();
  Vector3 vel = fwd;
  if (Rigidbody* rb = car->rigid()) vel = rb->velocity();
  const bool moving = std::hypot(vel.x, vel.z) > 2;
  // Signed angle from where the nose points to where the car goes (+: travelling to its right).
  const float slide = moving ? car->slideAngle() : 0;
  // Where the slide is heading a moment from now: the car's yaw has momentum, so the wheel acts on
  // the slide it is about to have.
  const float dt = std::max(Time::deltaTime, 1e-4f);
  const float coming = slide + (slide - lastSlide_) / dt * 0.35f;
  lastSlide_ = slide;

  if (Waypoints.size() < 2) {
    car->gasInput = kmh < topSpeed ? 1.f : 0.f;
    car->brakeInput = car->handbrakeInput = car->steerInput = 0;
    return;
  }
  const Vector3 aim = Target(pos, lookAhead + kmh * 0.12f, segment_);
  const float error = Wrap(YawOf(aim.x - pos.x, aim.z - pos.z) - heading);

  float bendAt = 0;
  const float bend = TurnAhead(segment_, pos, 40 + kmh * 0.6f, bendAt);
  const float sharp = std::min(std::abs(bend), 120.f) / 90.f;
  const float wanted = topSpeed - (topSpeed - cornerSpeed) * std::min(sharp, 1.f);
  // Brake so the car reaches the corner's speed where the bend starts (about 7 m/s² of stopping).
  const float v = kmh / 3.6f, vw = wanted / 3.6f;
  const bool braking = v > vw && (v * v - vw * vw) / 14.f > bendAt - 5;

  // Stuck against a wall: back off with the wheel the other way, then go again.
  if (reverseTimer_ > 0) {
    reverseTimer_ -= Time::deltaTime;
    car->gasInput = car->handbrakeInput = 0;
    car->brakeInput = 1;
    car->steerInput = error > 0 ? -1.f : 1.f;
    return;
  }
  stuckTimer_ = kmh < 3 ? stuckTimer_ + Time::deltaTime : 0;
  if (stuckTimer_ > 1.5f) {
    stuckTimer_ = 0;
    reverseTimer_ = 1.5f;
    driftSign_ = 0;
  }

  // A corner close ahead starts a slide: the handbrake and a flick of the wheel throw the tail out.
  const bool corner = std::abs(bend) >= driftMinTurn && bendAt < 10 + kmh * 0.1f;
  if (corner && driftSign_ == 0 && kmh > 60) {
    driftSign_ = bend > 0 ? 1 : -1;
    slideTimer_ = 0.15f;
  }
  // The slide lasts while the line still turns the drift's way.
  if (driftSign_ != 0 && !corner && driftSign_ * error < 5 && slideTimer_ <= 0) driftSign_ = 0;
  slideTimer_ -= Time::deltaTime;

  car->brakeInput = car->handbrakeInput = 0;
  if (driftSign_ != 0) {
    // Hold the nose inside the turn at the drift angle: past the wheel's lock the front tyres
    // can no longer catch the car, so too much angle is taken off with the throttle too.
    const float target = -driftSign_ * driftAngle;
    const float travel = Wrap(YawOf(aim.x - pos.x, aim.z - pos.z) - YawOf(vel.x, vel.z));
    car->steerInput = std::clamp((coming - target) / 8.f + travel / 40.f, -1.f, 1.f);
    car->gasInput = std::abs(coming) > driftAngle + 4 ? 0.f : 1.f;
    if (slideTimer_ > 0) {
      car->steerInput = static_cast<float>(driftSign_);
      car->handbrakeInput = 1;
    }
  } else {
    car->steerInput = SteerFor(error, coming, std::abs(slide) > 8);
    car->brakeInput = braking ? 1.f : 0.f;
    car->gasInput = braking ? 0.f : (kmh < wanted ? 1.f : 0.f);
  }
}

}  // namespace tv
