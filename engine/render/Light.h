/*
 * A light as plain data, with public fields and no logic of its own; a new one is a white point
 * light without shadows.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace tv {

enum class LightType { Spot = 0, Directional = 1, Point = 2, Area = 3 };
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

class Light : public Behaviour {
  TV_CLASS(Light, Behaviour)
 public:
  static void Reflect(Reflector<Light>& r);

  LightType type = LightType::Point;
  Color color = Color::white();
  float intensity = 1.0f;
  float range = 10.0f;
  float spotAngle = 30.0f;
  LightShadows shadows = LightShadows::None;
  float shadowStrength = 1.0f;
  float bounceIntensity = 1.0f;
  // -1 has every bit set.
  int cullingMask = -1;
};

}  // namespace tv
