#pragma once
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/TestCar.h"
#include "tests/testkit/TestWorld.h"

namespace tv::test {

// A flat test ground and the test car on it, driven through its inputs only.
struct CarTestRig {
  TestWorld tw;
  GameObject* ground = nullptr;
  CarController* car = nullptr;
  Rigidbody* rb = nullptr;

  explicit CarTestRig(float groundSize = 4000.0f) {
    ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({groundSize, 1, groundSize});
    GameObject* c = BuildTestCar(nullptr);
    car = c->GetComponent<CarController>();
    rb = c->GetComponent<Rigidbody>();
    Settle();
  }
  void Settle() { Steps(100); }
  void Steps(int n) { tw.StepFrames(n, Time::fixedDeltaTime); }
  // Steps until cond() holds or the time runs out; true when it held.
  template <class F>
  bool StepUntil(float seconds, F cond) {
    const int n = static_cast<int>(seconds / Time::fixedDeltaTime);
    for (int i = 0; i < n; ++i) {
      if (cond()) return true;
      Steps(1);
    }
    return cond();
  }
  float Kmh() const { return car->speed(); }
  // Angle between heading and travel on the ground plane, read from the Bullet body itself.
  float DriftAngle() const {
    btRigidBody* b = rb->record_->body();
    const btVector3 v = b->getLinearVelocity();
    const btVector3 f = b->getWorldTransform().getBasis().getColumn(2);
    const float vx = static_cast<float>(v.x()), vz = static_cast<float>(v.z());
    const float fx = static_cast<float>(f.x()), fz = static_cast<float>(f.z());
    const float root = std::sqrt((fx * fx + fz * fz) * (vx * vx + vz * vz));
    if (root < 1e-6f) return 0;
    float c = (fx * vx + fz * vz) / root;
    c = c < -1 ? -1 : (c > 1 ? 1 : c);
    return glm::degrees(std::acos(c));
  }
  // Signed version: positive when the travel points right of the nose.
  float SignedDriftAngle() const {
    btRigidBody* b = rb->record_->body();
    const btVector3 v = b->getLinearVelocity();
    const btVector3 f = b->getWorldTransform().getBasis().getColumn(2);
    const btVector3 r = b->getWorldTransform().getBasis().getColumn(0);
    return glm::degrees(std::atan2(static_cast<float>(v.dot(r)), static_cast<float>(v.dot(f))));
  }
  void Inputs(float gas, float brake, float steer, float hand) {
    car->gasInput = gas;
    car->brakeInput = brake;
    car->steerInput = steer;
    car->handbrakeInput = hand;
  }
};

}  // namespace tv::test
