#include "game/gameplay/AutoDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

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
  Transform* t = car->gameObject->transform();
  const Vector3 pos = t->position(), fwd = t->forward();
  const float heading = YawOf(fwd.x, fwd.z);
  const float kmh = car->speed();
  Vector3 vel = fwd;
  if (Rigidbody* rb = car->rigid()) vel = rb->velocity();
  const bool moving = std::hypot(vel.x, vel.z) > 2;
  // Signed angle from where the nose points to where the car goes (+: travelling to its right).
  const float slide = moving ? car->slideAngle() : 0;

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
  const float need = (v * v - vw * vw) / 14.f;
  const bool braking = v > vw && need > bendAt - 5;

  const bool drifting = std::abs(slide) > 8;
  // In or just before a real corner the car is thrown sideways and held at a steep angle, which
  // is what the drift counter pays for (fast and well past 30 degrees).
  const bool corner = std::abs(bend) >= driftMinTurn && bendAt < 10 + kmh * 0.1f;
  if (corner && !drifting && kmh > 60 && slideTimer_ <= 0) slideTimer_ = 0.3f;
  slideTimer_ -= Time::deltaTime;
  const float hold = corner ? (bend > 0 ? -driftAngle : driftAngle) : 0;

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
  }

  if (drifting && corner) {
    car->steerInput = SteerFor(error, slide - hold, true);
  } else {
    car->steerInput = SteerFor(error, slide, drifting);
  }
  const bool shallow = false;
  car->handbrakeInput = slideTimer_ > 0 || shallow ? 1.f : 0.f;
  if (slideTimer_ > 0) car->steerInput = bend > 0 ? 1.f : -1.f;  // throw the tail out
  car->brakeInput = braking && !drifting ? 1.f : 0.f;
  car->gasInput = car->brakeInput > 0 ? 0.f : (drifting ? 1.f : (kmh < wanted ? 1.f : 0.f));
  if (std::getenv("TV_TRACE"))
    std::fprintf(stderr,
                 "T %.2f seg %d pos %.1f %.1f kmh %.0f slide %.0f err %.0f bend %.0f at %.0f st "
                 "%.2f hb %.0f br %.0f\n",
                 Time::time, segment_, pos.x, pos.z, kmh, slide, error, bend, bendAt,
                 car->steerInput, car->handbrakeInput, car->brakeInput);
}

}  // namespace tv
