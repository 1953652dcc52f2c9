/*
 * Converts points between world, viewport and screen space and keeps the list of enabled cameras.
 * The screen conversions wrap the viewport ones and add the camera's screen rectangle, and all of
 * them get their proportions from aspect(). OnEnable and OnDisable maintain the list that main()
 * searches and that the post-render service walks each frame.
 */
#include "engine/render/Camera.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/LiveInstances.h"
#include "engine/input/Screen.h"
#include "engine/io/Debug.h"
#include "engine/math/Mathf.h"

namespace tv {

namespace {
// After the render, OnPostRender on every component of each live camera's object.
class CameraPostRender final : public WorldService {
 public:
  static constexpr FramePhase kPhase = FramePhase::Render;
  static constexpr int kOrder = 0;
  void Run(FramePhase) override {
    // Works from a collected list, so cameras switched on or off by a callback do not disturb the
    // loop.
    LiveInstances<Camera>::Collect(cams_);
    for (Camera* cam : cams_) {
      if (!cam->isActiveAndEnabled()) continue;  // an earlier one's OnPostRender turned it off
      // By index: an OnPostRender may add a component.
      const auto& comps = cam->gameObject->components();
      for (size_t k = 0; k < comps.size(); ++k)
        if (comps[k]->isActiveAndEnabled()) comps[k]->OnPostRender();
    }
  }

 private:
  std::vector<Camera*> cams_;  // kept from frame to frame
};
}  // namespace

void Camera::Reflect(Reflector<Camera>& r) {
  TV_FIELD(r, fieldOfView);
  TV_FIELD(r, nearClipPlane);
  TV_FIELD(r, farClipPlane);
  TV_FIELD(r, orthographic);
  TV_FIELD(r, orthographicSize);
  TV_FIELD(r, clearFlags);
  TV_FIELD(r, backgroundColor);
  TV_FIELD(r, depth);
  TV_FIELD(r, cullingMask);
  TV_FIELD(r, useOcclusionCulling);
  TV_FIELD(r, layerCullSpherical);
  TV_FIELD(r, targetTexture);
  r.Property("aspect", &Camera::aspect, &Camera::SetAspect);
  TV_OP(r, GetLayerCullDistance);
  TV_OP(r, EffectiveCullDistance);
}

Camera* Camera::main() {
  // The tag is compared on every call; nothing is cached, so a retagged object is noticed at once.
  return LiveInstances<Camera>::FindIf(
      [](Camera* c) { return c->gameObject->CompareTag("MainCamera"); });
}

std::vector<Camera*> Camera::allCameras() { return LiveInstances<Camera>::All(); }
int Camera::allCamerasCount() { return LiveInstances<Camera>::Count(); }

void Camera::OnEnable() {
  LiveInstances<Camera>::Add(this);
  // Without a current world the camera is still listed, but no post-render service is requested.
  if (World* w = World::TryCurrent()) w->Service<CameraPostRender>();
}

void Camera::OnDisable() { LiveInstances<Camera>::Remove(this); }

void Camera::SetLayerCullDistances(const std::vector<float>& d) {
  if (d.size() != kLayers) {
    Debug::LogError(fmt::format("Camera {}: layer cull distances need {} entries, got {}",
                                GetName(), kLayers, d.size()));
    return;
  }
  std::copy(d.begin(), d.end(), cull_.begin());
}

float Camera::GetLayerCullDistance(int layer) const {
  if (layer < 0 || layer >= kLayers) {
    Debug::LogError(fmt::format("Camera {}: no layer {}", GetName(), layer));
    return 0.0f;
  }
  return cull_[layer];
}

float Camera::EffectiveCullDistance(int layer) const {
  const float d = (layer >= 0 && layer < kLayers) ? cull_[layer] : 0.0f;
  // With the far plane at 1000, a layer distance of 200 gives 200, while 0, 1500 or an unknown
  // layer gives 1000.
  return d > 0.0f && d < farClipPlane ? d : farClipPlane;
}

float Camera::pixelWidth() const { return Screen::width() * rectWidth; }
float Camera::pixelHeight() const { return Screen::height() * rectHeight; }

float Camera::aspect() const {
  // Zero or less means not set, and the shape of the camera's rectangle decides: the left half of
  // a 1920 x 1080 screen gives 960 / 1080, about 0.89.
  if (aspect_ > 0) return aspect_;
  const float h = pixelHeight();
  return h > 0 ? pixelWidth() / h : 1.0f;
}

// Scales camera-space x and y by the half-size of the view, so the view's edges land on 0 and 1.
// With a 60 degree field of view, a point 10 ahead and 5.77 up gives 0.577 / 0.577, hence y = 1,
// the top edge.
Vector3 Camera::WorldToViewportPoint(const Vector3& p) const {
  const Vector3 v = transform->InverseTransformPoint(p);
  float halfH = orthographicSize;
  float sx = v.x, sy = v.y;
  if (!orthographic) {
    halfH = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // The perspective divide is undefined in the camera's own plane, so the view's centre is
    // returned instead.
    if (v.z == 0.0f) return {0.5f, 0.5f, 0.0f};
    sx /= v.z;
    sy /= v.z;
  }
  const float halfW = halfH * aspect();
  // z keeps its sign, which is how a caller tells a point behind a perspective camera, whose x and
  // y come out mirrored.
  return {0.5f + 0.5f * sx / halfW, 0.5f + 0.5f * sy / halfH, v.z};
}

// The inverse of WorldToViewportPoint: p.z is the distance along the view, and at 0 every viewport
// point of a perspective camera lands on the camera itself.
Vector3 Camera::ViewportToWorldPoint(const Vector3& p) const {
  float halfH = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  const float halfW = halfH * aspect();
  float x = (p.x - 0.5f) * 2.0f * halfW, y = (p.y - 0.5f) * 2.0f * halfH;
  if (!orthographic) {
    x *= p.z;
    y *= p.z;
  }
  return transform->TransformPoint({x, y, p.z});
}

Vector3 Camera::WorldToScreenPoint(const Vector3& p) const {
  const Vector3 v = WorldToViewportPoint(p);
  return {(rectX + v.x * rectWidth) * Screen::width(),
          (rectY + v.y * rectHeight) * Screen::height(), v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& p) const {
  const float w = pixelWidth(), h = pixelHeight();
  // An empty rectangle would divide by zero, so that coordinate becomes 0.
  const Vector3 v{w > 0 ? (p.x - rectX * Screen::width()) / w : 0.0f,
                  h > 0 ? (p.y - rectY * Screen::height()) / h : 0.0f, p.z};
  return ViewportToWorldPoint(v);
}

}  // namespace tv
