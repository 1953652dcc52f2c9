#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

namespace tv {

class GameObject;

// A driving course built at Awake from a layout in content/data: a centre line of points, a road
// of one width along it, walls on both sides (mitred at the corners so a sliding car never
// catches a wall end), end walls, ramps, and the level's own objects (finish, rings, props)
// placed along the line by path.
class CourseBuilder : public MonoBehaviour {
  TV_CLASS(CourseBuilder, MonoBehaviour)
 public:
  static void Reflect(Reflector<CourseBuilder>& r);

  std::string layout;  // file under content/data
  float width = 22;
  float wallHeight = 1.5f;

  void Awake() override;

  // The centre line in world space, start to end (drivers follow it).
  std::vector<Vector3> CentreLine() const;
  // World pose along the line: `at` counts points (2.5 is halfway from point 2 to point 3).
  Vector3 PointAt(float at, float side = 0) const;
  float YawAt(float at) const;
  float length() const;

 private:
  void Build();
  GameObject* Block(const std::string& name, const Vector3& localCentre, float yaw, float pitch,
                    const Vector3& size, const char* material, bool solid);
  std::vector<Vector2> points_;  // local x, z
  GameObject* root_ = nullptr;
};

}  // namespace tv
