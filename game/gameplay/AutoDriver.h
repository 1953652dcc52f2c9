#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

namespace tv {

class CarController;

// An autopilot for the player car: follows a course's centre line, brakes before corners and
// throws the car into a handbrake slide through them, holding it with counter-steer. It writes
// the car's four inputs and nothing else, so whatever it scores was driven.
class AutoDriver : public MonoBehaviour {
  TV_CLASS(AutoDriver, MonoBehaviour)
 public:
  static void Reflect(Reflector<AutoDriver>& r);

  // Where a driver started without a line asks for the current course's (the content layer
  // knows the course builders); empty when there is none. Set once when the game is installed.
  static inline std::function<std::vector<Vector3>()> CourseLine;

  std::vector<Vector3> Waypoints;  // world centre line, start to end
  bool driving = false;
  float topSpeed = 150;     // km/h on straights
  float cornerSpeed = 100;  // km/h into a right-angle corner
  float lookAhead = 10;     // m, plus a little per km/h
  float driftMinTurn = 25;  // degrees of corner worth a slide
  float driftAngle = 33;    // degrees of slide held through a corner

  void StartDriving();
  void StopDriving();
  void Update() override;

  // Which way and how hard to turn the wheel for a heading error (degrees, + right); exposed for
  // the tests of the control law.
  static float SteerFor(float headingError, float slideAngle, bool drifting);

 private:
  CarController* Car() const;
  Vector3 Target(const Vector3& from, float ahead, int& segment) const;
  float TurnAhead(int segment, const Vector3& from, float within, float& distance) const;
  int segment_ = 0;
  float slideTimer_ = 0;
  float stuckTimer_ = 0;
  float reverseTimer_ = 0;
  float lastSlide_ = 0;
  int driftSign_ = 0;  // +1 sliding through a right-hander, -1 a left-hander
};

}  // namespace tv
