#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace tv {

// One point of the scripted fly-through.
struct CamNavCtlPoint {
  Vector3 Position{0, 0, 0};
  Vector3 Rotation{0, 0, 0};
};

// A scripted fly-through looping along three control points, one segment per `step` frames.
class AutoCamera : public MonoBehaviour {
  TV_CLASS(AutoCamera, MonoBehaviour)
 public:
  static void Reflect(Reflector<AutoCamera>& r);

  int step = 100;
  int initX = 0, initY = 0, initZ = 0;
  int stepIndex = 1;
  float moveX = 0, moveY = 0, moveZ = 0;
  int angleX = 0, angleY = 0, angleZ = 0;
  std::vector<CamNavCtlPoint> ControlPoints;
  int posIndexStart = 0, posIndexEnd = 1;
  Vector3 posIncreament{0, 0, 0};

  void Start() override;
  void Update() override;

  // The control points' positions, as scene data and scripts see them.
  std::vector<Vector3> controlPositions() const;
  void SetControlPositions(std::vector<Vector3> points);

 private:
  void Segment();
};

}  // namespace tv
