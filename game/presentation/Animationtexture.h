#pragma once
#include "engine/core/Component.h"

namespace tv {

enum class AnimType { OffSet = 1, Rotation = 2, Metallic = 4, Emission = 8 };

// Material and motion effects of one renderer: a scrolling texture, a spin, pulsing metal and
// gloss, and a glowing emission pulse. An AnimType that is not one of the four runs all four.
class Animationtexture : public MonoBehaviour {
  TV_CLASS(Animationtexture, MonoBehaviour)
 public:
  static void Reflect(Reflector<Animationtexture>& r);

  Vector3 Animationspeed{-0.5f, 0, 0};
  Vector3 uvOffset{0, 0, 0};
  int AnimType = 0;
  Color startColor = Color::black();
  Color endColor = Color::white();
  float speed = 1;
  bool ChangeEmmission = false;
  float mettalicness = 0;
  float emission = 0;

  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  double start_ = 0;
};

}  // namespace tv
