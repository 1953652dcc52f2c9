#pragma once
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/PhysicsTypes.h"

namespace tv {

class Collider;
class Rigidbody;

// The physics of one world, on Bullet. Created by the first collider or body; each fixed step it
// takes scripted moves into Bullet, steps it, writes the poses back and then delivers the trigger
// and collision events gathered during the step, in a fixed order:
//   pairs in the order they first touched; per step enters, then stays, then exits; for each pair
//   the side that registered first is told first. Objects pending destruction or inactive are
//   skipped. Every component of the collider's object hears the event, and those of the body's
//   object when that is another one.
// A pair that stops because one side is deactivated, disabled or destroyed gets its exit at once
// (or at the end of the current delivery when that is running), so the other side always hears it.
class PhysicsWorld : public WorldService {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  static PhysicsWorld& Get() { return World::Current().Service<PhysicsWorld>(); }
  static PhysicsWorld* Find() {
    World* w = World::TryCurrent();
    return w ? w->FindService<PhysicsWorld>() : nullptr;
  }

  static constexpr FramePhase kPhase = FramePhase::FixedStep;
  static constexpr int kOrder = 0;
  void Run(FramePhase) override { FixedStep(); }
  void FixedStep();
  // Colliders that moved under another body (or out from under one) join it at the next step.
  void OnReparented(GameObject* go) override;

  // Registration, from the components' enable and disable.
  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);
  void ColliderChanged(Collider* c);
  void AddBody(Rigidbody* rb);
  void RemoveBody(Rigidbody* rb);
  void BodyChanged(Rigidbody* rb);  // kinematic switch, mass, centre of mass, wheels

  // Builds what is pending and takes scripted moves into Bullet (queries call it).
  void Sync(bool transforms);

  int stepCount() const;
  // Seconds spent so far in Bullet's steps (with the pose sync round them) and in delivering
  // their events, for the frame benchmarks.
  double stepSeconds = 0;
  double deliverySeconds = 0;

  // The Bullet side (PhysicsWorldImpl.h), for the physics sources.
  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace tv
