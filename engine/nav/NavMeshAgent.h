#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/nav/NavMesh.h"

namespace tv {

class NavMeshSurface;

// Walks its object over the navigation mesh of the scene (see NavMeshSurface). A destination
// asks for a path, answered at the agent's next step (pathPending until then). The agent then
// steers along the path's corners at `speed`, changing velocity by at most `acceleration` per
// second and turning its object towards its way at `angularSpeed`. With autoBraking it slows
// down to stop at the end; without, it arrives at full speed. It stops within stoppingDistance
// of the path's end. A destination off the mesh or out of reach gives a partial path: the agent
// goes as far as the mesh lets it and its remaining distance runs out there.
class NavMeshAgent : public Behaviour {
  TV_CLASS(NavMeshAgent, Behaviour)
 public:
  static void Reflect(Reflector<NavMeshAgent>& r);

  float speed = 3.5f;           // m/s
  float angularSpeed = 120.0f;  // degrees per second
  float acceleration = 8.0f;    // m/s^2
  float stoppingDistance = 0.0f;
  bool autoBraking = true;
  float radius = 0.5f;
  float height = 2.0f;
  bool updatePosition = true;
  bool updateRotation = true;
  bool isStopped = false;

  // False when the agent is not on a mesh (nothing is asked for then).
  bool SetDestination(const Vector3& target);
  const Vector3& destination() const { return destination_; }
  void SetDestinationProperty(const Vector3& t) { SetDestination(t); }
  void ResetPath();
  // Puts the agent at a point of the mesh at once, dropping its path.
  bool Warp(const Vector3& position);

  bool pathPending() const { return pathPending_; }
  bool hasPath() const { return !corners_.empty(); }
  NavMeshPathStatus pathStatus() const { return status_; }
  int pathStatusValue() const { return static_cast<int>(status_); }
  // Along the path from where the agent stands to where the path ends; 0 without a path.
  float remainingDistance() const;
  // Where the current path ends (the destination, or the nearest reachable point to it).
  Vector3 pathEndPosition() const { return corners_.empty() ? destination_ : corners_.back(); }
  const std::vector<Vector3>& corners() const { return corners_; }
  Vector3 steeringTarget() const;
  const Vector3& velocity() const { return velocity_; }
  bool isOnNavMesh();
  void SetIsStopped(bool s) { isStopped = s; }

  // The agent's step: answer a pending path request, then move. Runs once per frame, after the
  // game's own Updates, so a destination set in an Update is answered in the same frame.
  void Tick(float dt);
  void Update() override;
  void OnEnable() override;

 private:
  const NavMesh* Mesh();
  void Advance(float dt);
  Vector3 destination_{0, 0, 0};
  bool pathPending_ = false;
  NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
  std::vector<Vector3> corners_;  // the next corner first; the path's end last
  Vector3 velocity_{0, 0, 0};
  Ref<NavMeshSurface> surface_;
  bool warnedOffMesh_ = false;
};

}  // namespace tv
