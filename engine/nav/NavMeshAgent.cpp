/*
 * Walks a game object along paths on the navigation mesh. SetDestination only records a goal; the
 * next Update turns it into corners and starts moving in the same Tick. Advance then uses up the
 * corners from the front, and the remaining distance and steering target are read from what is
 * left. The surface underfoot is cached and looked up through NavMeshWorld again when it no longer
 * fits.
 */
#include "engine/nav/NavMeshAgent.h"

#include <chrono>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/io/Debug.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/time/Time.h"

namespace tv {

void NavMeshAgent::Reflect(Reflector<NavMeshAgent>& r) {
  TV_FIELD(r, speed);
  TV_FIELD(r, angularSpeed);
  TV_FIELD(r, acceleration);
  TV_FIELD(r, stoppingDistance);
  TV_FIELD(r, autoBraking);
  TV_FIELD(r, radius);
  TV_FIELD(r, height);
  TV_FIELD(r, updatePosition);
  TV_FIELD(r, updateRotation);
  TV_FIELD(r, isStopped);
  r.Property("destination", &NavMeshAgent::destination, &NavMeshAgent::SetDestinationProperty);
  r.Property("pathPending", &NavMeshAgent::pathPending);
  r.Property("hasPath", &NavMeshAgent::hasPath);
  r.Property("pathStatus", &NavMeshAgent::pathStatusValue);
  r.Property("remainingDistance", &NavMeshAgent::remainingDistance);
  r.Property("pathEndPosition", &NavMeshAgent::pathEndPosition);
  r.Property("velocity", &NavMeshAgent::velocity);
  r.Property("isOnNavMesh", &NavMeshAgent::isOnNavMesh);
  TV_OP(r, SetDestination);
  TV_OP(r, ResetPath);
  TV_OP(r, Warp);
  // After the game's Updates: requests made this frame are answered this frame.
  r.ExecutionOrder(1000);
}

const NavMesh* NavMeshAgent::Mesh() {
  const Vector3 p = transform->position();
  // Large agents search further: a radius of 0.8 reaches 1.6, while small ones keep at least 1.
  const float reach = std::max(radius * 2.0f, 1.0f);
  // The cached surface is kept only while it is alive, baked and has a point within reach, so
  // walking onto another surface leads to a new lookup.
  if (surface_ && !surface_->IsDestroying())
    if (const NavMesh* m = surface_->navMesh()) {
      Vector3 at;
      if (m->SamplePosition(p, reach, at)) return m;
    }
  surface_ = nullptr;
  World* w = World::TryCurrent();
  if (!w) return nullptr;
  surface_ = w->Service<NavMeshWorld>().SurfaceAt(p, reach);
  return surface_ ? surface_->navMesh() : nullptr;
}

bool NavMeshAgent::isOnNavMesh() { return Mesh() != nullptr; }

// Lets the agent report once more after being enabled again.
void NavMeshAgent::OnEnable() { warnedOffMesh_ = false; }

// True means the agent stands on a mesh, not that the goal can be reached; pathStatus tells that
// after the next Tick. Until then the old corners stay in use.
bool NavMeshAgent::SetDestination(const Vector3& target) {
  if (!Mesh()) {
    // An object on its way out (a blueprint built only to be checked) has nowhere to walk.
    if (!warnedOffMesh_ && !gameObject->IsDestroying())
      Debug::LogError(fmt::format("NavMeshAgent {}: not on a navigation mesh", gameObject->name()));
    warnedOffMesh_ = true;
    return false;
  }
  destination_ = target;
  pathPending_ = true;
  return true;
}

void NavMeshAgent::ResetPath() {
  pathPending_ = false;
  corners_.clear();
  status_ = NavMeshPathStatus::PathInvalid;
  velocity_ = Vector3(0);
}

bool NavMeshAgent::Warp(const Vector3& position) {
  ResetPath();
  // Mesh() searches around the transform, so the object has to move first. If no mesh is near, it
  // stays at the raw position and false is returned.
  transform->SetPosition(position);
  const NavMesh* m = Mesh();
  Vector3 at;
  if (m && m->SamplePosition(position, std::max(radius * 2.0f, 1.0f), at)) {
    transform->SetPosition(at);
    return true;
  }
  return false;
}

// Adds up the legs still ahead: from the origin through (3, 0, 0) to (3, 0, 4) is 3 + 4 = 7.
// Without a path it is 0 as well.
float NavMeshAgent::remainingDistance() const {
  if (corners_.empty()) return 0.0f;
  float d = Distance(transform->position(), corners_[0]);
  for (size_t i = 1; i < corners_.size(); ++i) d += Distance(corners_[i - 1], corners_[i]);
  return d;
}

Vector3 NavMeshAgent::steeringTarget() const {
  return corners_.empty() ? transform->position() : corners_.front();
}

void NavMeshAgent::Update() {
  const auto t0 = std::chrono::steady_clock::now();
  Tick(Time::deltaTime);
  if (World* w = World::TryCurrent())
    if (auto* nav = w->FindService<NavMeshWorld>())
      nav->agentSeconds +=
          std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void NavMeshAgent::Tick(float dt) {
  if (pathPending_) {
    pathPending_ = false;
    const NavMesh* m = Mesh();
    NavMeshPath path;
    if (m) path = m->CalculatePath(transform->position(), destination_);
    status_ = path.status;
    // Cleared even when no path was found, so a failed request also ends the previous walk.
    corners_.clear();
    // The first corner is where the agent stands.
    if (path.corners.size() > 1)
      corners_.assign(path.corners.begin() + 1, path.corners.end());
    else if (path.corners.size() == 1)
      corners_ = path.corners;
  }
  // A pending request is answered even while time stands still; only the movement waits.
  if (dt > 0) Advance(dt);
}

void NavMeshAgent::Advance(float dt) {
  const float remaining = remainingDistance();
  const float toGo = remaining - stoppingDistance;
  float cur = Magnitude(velocity_);
  if (corners_.empty() || isStopped || toGo <= 1e-4f) {
    cur = std::max(0.0f, cur - acceleration * dt);
    // Arriving or having no path stops the agent at once; only isStopped brakes gradually. The
    // corners are kept, so clearing isStopped resumes the walk.
    if (corners_.empty() || toGo <= 1e-4f) cur = 0;
    if (cur == 0) {
      velocity_ = Vector3(0);
      return;
    }
    if (isStopped) {
      // Coasts to a stop along its way.
      const Vector3 p = transform->position() + velocity_ * (cur / Magnitude(velocity_)) * dt;
      velocity_ *= cur / Magnitude(velocity_);
      if (updatePosition) transform->SetPosition(p);
      return;
    }
  }
  float want = speed;
  // The highest speed from which the acceleration can still stop the agent in the distance left:
  // with 8 and 1 m to go, sqrt(2 * 8 * 1) = 4.
  if (autoBraking) want = std::min(want, std::sqrt(2.0f * acceleration * std::max(0.0f, toGo)));
  if (cur < want)
    cur = std::min(want, cur + acceleration * dt);
  else
    cur = autoBraking ? want : std::max(want, cur - acceleration * dt);
  // Capped so that a long frame cannot carry the agent past its stopping distance.
  float travel = std::min(cur * dt, toGo);

  Vector3 pos = transform->position();
  Vector3 dir(0);
  // One frame may cross several corners: with 0.5 to travel and a corner 0.2 ahead, 0.3 is spent
  // on the next leg.
  while (travel > 1e-6f && !corners_.empty()) {
    const Vector3 leg = corners_.front() - pos;
    const float len = Magnitude(leg);
    // A leg of almost no length keeps the previous heading instead of dividing by zero.
    if (len > 1e-6f) dir = leg / len;
    if (len <= travel) {
      pos = corners_.front();
      travel -= len;
      // The last corner stays in the list, so the remaining distance is still measured to the
      // path's end.
      if (corners_.size() > 1)
        corners_.erase(corners_.begin());
      else
        break;
    } else {
      pos += dir * travel;
      travel = 0;
    }
  }
  // Drop a corner reached exactly, so the next leg gives the heading.
  while (corners_.size() > 1 && Distance(pos, corners_.front()) < 1e-4f)
    corners_.erase(corners_.begin());
  velocity_ = dir * cur;
  if (updatePosition) transform->SetPosition(pos);
  if (updateRotation) {
    // Height is left out so that the agent stays upright on slopes.
    Vector3 flat(velocity_.x, 0, velocity_.z);
    if (Magnitude(flat) > 1e-3f) {
      const Quaternion want = LookRotation(Normalized(flat));
      const Quaternion have = transform->rotation();
      const float angle = Angle(have, want);
      const float step = angularSpeed * dt;
      // Turns by at most step degrees: 12 of 48 is a Slerp of 0.25. Taking `want` when it is
      // within reach also avoids dividing by an angle of 0.
      transform->SetRotation(angle <= step ? want : Slerp(have, want, step / angle));
    }
  }
}

}  // namespace tv
