/*
 * Moves its object by a fixed increment each frame and turns it about Z. Segment derives the
 * increment from a pair of neighbouring control points, Start adds the points and picks the first
 * pair, and Update counts frames and moves on to the next pair.
 */
#include "game/cameras/AutoCamera.h"
#include "engine/core/GameObject.h"

#include "engine/core/Transform.h"

namespace tv {

void AutoCamera::Reflect(Reflector<AutoCamera>& r) {
  TV_FIELD(r, step);
  TV_FIELD(r, initX);
  TV_FIELD(r, initY);
  TV_FIELD(r, initZ);
  TV_FIELD(r, stepIndex);
  TV_FIELD(r, moveX);
  TV_FIELD(r, moveY);
  TV_FIELD(r, moveZ);
  TV_FIELD(r, angleX);
  TV_FIELD(r, angleY);
  TV_FIELD(r, angleZ);
  r.Property("ControlPoints", &AutoCamera::controlPositions, &AutoCamera::SetControlPositions);
  TV_FIELD(r, posIndexStart);
  TV_FIELD(r, posIndexEnd);
  TV_FIELD(r, posIncreament);
}

std::vector<Vector3> AutoCamera::controlPositions() const {
  std::vector<Vector3> out;
  for (const auto& p : ControlPoints) out.push_back(p.Position);
  return out;
}

// The increment in use stays until Update reaches its next segment change.
void AutoCamera::SetControlPositions(std::vector<Vector3> points) {
  ControlPoints.clear();
  for (const Vector3& p : points) ControlPoints.push_back({p, {0, 0, 0}});
}

void AutoCamera::Segment() {
  // A zero `step` would divide by zero below, so the camera stands still instead.
  if (ControlPoints.empty() || step == 0) {
    posIncreament = {0, 0, 0};
    return;
  }
  const Vector3 from = ControlPoints[static_cast<size_t>(posIndexStart)].Position;
  const Vector3 to = ControlPoints[static_cast<size_t>(posIndexEnd)].Position;
  // From (0, 0, 0) to (10, 22, 10) with `step` 100 this gives (0.1, 0.22, 0.1) per frame.
  posIncreament = (to - from) / static_cast<float>(step);
}

void AutoCamera::Start() {
  ControlPoints.push_back(
      {Vector3(static_cast<float>(initX), static_cast<float>(initY), static_cast<float>(initZ)),
       {0, 0, 0}});
  ControlPoints.push_back({{10, 22, 10}, {0, 0, 0}});
  ControlPoints.push_back({{20, 2, 10}, {0, 0, 0}});
  moveX = moveY = moveZ = 0;
  angleX = angleY = angleZ = 0;
  posIndexStart = 0;
  posIndexEnd = 1;
  Segment();
}

void AutoCamera::Update() {
  if (ControlPoints.empty()) return;
  const int count = static_cast<int>(ControlPoints.size());
  if (stepIndex > step) {
    // With three points the pairs run 0-1, 1-2, 2-0, then 0-1 again.
    posIndexStart = (posIndexStart + 1) % count;
    posIndexEnd = (posIndexStart + 1) % count;
    Segment();
    stepIndex = 1;
  } else {
    ++stepIndex;
  }
  transform->Translate(posIncreament);
  angleX = (angleX + 1) % 360;
  angleY = (angleY + 1) % 360;
  angleZ = (angleZ + 1) % 360;
  // The X and Y turns are written and replaced in the same frame: only Z stays.
  transform->SetLocalRotation(Euler(0, 0, static_cast<float>(angleZ)));
}

}  // namespace tv
