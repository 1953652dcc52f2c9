#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

namespace tv {

// A ribbon left behind a moving object (nitro trails). Headless it still records its points in
// game time, so what a back end would draw can be checked.
class TrailRenderer : public Renderer {
  TV_CLASS(TrailRenderer, Renderer)
 public:
  static void Reflect(Reflector<TrailRenderer>& r);

  bool emitting = true;
  float time = 5.0f;  // seconds a point lives
  float minVertexDistance = 0.1f;
  float startWidth = 1.0f;
  float endWidth = 1.0f;
  Color startColor = Color::white();
  Color endColor = Color::white();
  bool autodestruct = false;

  void Clear();
  int positionCount() const { return static_cast<int>(points_.size()); }
  Vector3 GetPosition(int index) const;  // out of range: one logged error and zero

  void OnEnable() override;
  void LateUpdate() override;

 private:
  struct Point {
    Vector3 position;
    double born;
  };
  std::vector<Point> points_;
};

}  // namespace tv
