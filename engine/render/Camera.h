#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/MathTypes.h"

namespace tv {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// A view of the scene. While enabled on an active object it is listed for `main` and its object's
// components get OnPostRender after each frame's render (also headless).
class Camera : public Behaviour {
  TV_CLASS(Camera, Behaviour)
 public:
  static void Reflect(Reflector<Camera>& r);
  static constexpr int kLayers = 32;

  // The first enabled camera, in the order they were enabled, tagged "MainCamera"; null if none.
  static Camera* main();
  // Enabled cameras on active objects, in the order they were enabled.
  static std::vector<Camera*> allCameras();
  static int allCamerasCount();

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
  float depth = 0.0f;
  int cullingMask = -1;
  bool useOcclusionCulling = true;
  bool layerCullSpherical = false;
  // When set, the camera draws into the texture of this name (which materials then show, as a
  // mirror does) instead of the screen.
  std::string targetTexture;
  // The normalised part of the screen drawn to.
  float rectX = 0, rectY = 0, rectWidth = 1, rectHeight = 1;

  // Per layer; 0 means the far clip plane.
  const std::array<float, kLayers>& layerCullDistances() const { return cull_; }
  void SetLayerCullDistances(const std::array<float, kLayers>& d) { cull_ = d; }
  // From a list, which must hold 32 entries (otherwise one logged error and no change).
  void SetLayerCullDistances(const std::vector<float>& d);
  float GetLayerCullDistance(int layer) const;  // out of range: one logged error and 0
  // How far objects of `layer` are drawn: its cull distance when set and nearer, else far clip.
  float EffectiveCullDistance(int layer) const;

  float aspect() const;  // the screen's, unless set
  void SetAspect(float a) { aspect_ = a; }
  void ResetAspect() { aspect_ = 0; }
  float pixelWidth() const;
  float pixelHeight() const;

  // Screen points are in pixels from the lower left, z the distance along the view.
  Vector3 WorldToViewportPoint(const Vector3& p) const;
  Vector3 ViewportToWorldPoint(const Vector3& p) const;
  Vector3 WorldToScreenPoint(const Vector3& p) const;
  Vector3 ScreenToWorldPoint(const Vector3& p) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::array<float, kLayers> cull_{};
  float aspect_ = 0;
};

}  // namespace tv
