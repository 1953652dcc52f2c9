/*
 * Keeps a camera on a sphere around its target. OnEnable derives yaw, pitch and distance from the
 * current transform; LateUpdate then changes them from touches and the wheel, clamps them and
 * rebuilds the transform. Nothing moves while there is no target.
 */
#include "game/garage/OrbitCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/math/Mathf.h"

namespace tv {

void OrbitCamera::Reflect(Reflector<OrbitCamera>& r) {
  TV_FIELD(r, target);
  TV_FIELD(r, distance);
  TV_FIELD(r, xSpeed);
  TV_FIELD(r, ySpeed);
  TV_FIELD(r, yMinLimit);
  TV_FIELD(r, yMaxLimit);
  TV_FIELD(r, distanceMin);
  TV_FIELD(r, distanceMax);
  TV_FIELD(r, x);
  TV_FIELD(r, y);
}

// Pick up from wherever a glide left the camera, so switching the orbit on never jumps.
void OrbitCamera::OnEnable() {
  const Vector3 e = transform->eulerAngles();
  x = e.y;
  // Brings a pitch reported as 350 degrees back to -10; otherwise the clamp in LateUpdate would
  // throw it to yMaxLimit.
  y = e.x > 180.0f ? e.x - 360.0f : e.x;
  if (target) distance = Distance(transform->position(), target->position());
  distance = Mathf::Clamp(distance, distanceMin, distanceMax);
}

void OrbitCamera::LateUpdate() {
  if (!target) return;
  const float width = std::max(1.0f, static_cast<float>(Screen::width()));
  if (Input::touchCount() == 1) {
    const Touch t = Input::GetTouch(0);
    // Dividing by the screen width makes the turn independent of resolution: a drag across the
    // full width is xSpeed degrees.
    x += t.deltaPosition.x / width * xSpeed;
    y -= t.deltaPosition.y / width * ySpeed;
  } else if (Input::touchCount() >= 2) {
    // Pinch: fingers apart bring the camera closer.
    const Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
    const float now =
        Magnitude(Vector3(a.position.x - b.position.x, a.position.y - b.position.y, 0));
    // Last frame's finger positions are recovered by taking off the deltas.
    const Vector2 pa = a.position - a.deltaPosition, pb = b.position - b.deltaPosition;
    const float before = Magnitude(Vector3(pa.x - pb.x, pa.y - pb.y, 0));
    // Scaled by the distance so zooming slows down close to the target: on a 1000 wide screen, a
    // gap growing from 200 to 300 takes distance 5 to 4.5.
    distance -= (now - before) / width * distance;
  }
  distance -= Input::mouseScrollDelta().y * 0.5f;
  y = Mathf::Clamp(y, yMinLimit, yMaxLimit);
  distance = Mathf::Clamp(distance, distanceMin, distanceMax);
  const Quaternion rot = Euler(y, x, 0.0f);
  // Stepping back along the rotated forward axis leaves the camera facing the target.
  transform->SetPositionAndRotation(target->position() + rot * Vector3(0, 0, -distance), rot);
}

}  // namespace tv
