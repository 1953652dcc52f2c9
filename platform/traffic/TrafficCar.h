#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace tv {

class Rigidbody;
class TrafficLane;
class WheelCollider;

// A car of the traffic package, tagged "Traffic": it follows its lane's waypoints on its own
// wheels at the lane's speed, keeps its distance to whatever drives ahead of it in the lane
// (other traffic and the player's car), and stops for good when rammed by the player or braked.
// Reactivated (a recycling zone moves far cars while inactive), it joins the lane nearest to it.
class TrafficCar : public MonoBehaviour {
  TV_CLASS(TrafficCar, MonoBehaviour)
 public:
  static void Reflect(Reflector<TrafficCar>& r);

  Ref<TrafficLane> lane;
  int targetIndex = 0;
  float cruiseSpeed = 0;  // km/h; 0 takes the lane's limit
  float safeGap = 6.0f;   // metres kept bumper to bumper
  float lookAhead = 35.0f;
  float engineForce = 4000;  // N
  float brakeForce = 12000;  // N
  float length = 4.2f;       // bumper to bumper, for the gaps

  bool braked() const { return braked_; }
  float speed() const;  // km/h
  // Stops the car where it is and keeps it stopped.
  void Brake();
  void Release() { braked_ = false; }

  // Live traffic, in the order it was enabled.
  static std::vector<TrafficCar*> All();

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& c) override;

 private:
  float GapAhead() const;
  void JoinNearestLane();
  Ref<Rigidbody> rb_;
  std::vector<Ref<WheelCollider>> wheels_;
  std::vector<bool> front_;
  bool braked_ = false;
  bool started_ = false;
  bool rejoin_ = false;  // reactivated: it may have been moved while inactive
};

}  // namespace tv
