#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace tv {

class Image;

enum class SpriteDigitAlignment { LEFT = 0, RIGHT = 1, CENTER = 2 };

// Shows a whole number with one digit image per slot.
class SpriteDigit : public MonoBehaviour {
  TV_CLASS(SpriteDigit, MonoBehaviour)
 public:
  static void Reflect(Reflector<SpriteDigit>& r);

  SpriteDigitAlignment Alignment = SpriteDigitAlignment::LEFT;
  std::vector<std::string> DigitSprites;  // sprite names of the digits 0..9
  std::vector<Ref<Image>> DigitImage;     // slots, left to right
  bool HideIfZero = true;
  Vector3 rightVector{1, 0, 0};

  // Working state.
  std::vector<int> digits;  // least significant first
  Vector3 basePosition{0, 0, 0};
  float digitSpriteWidth = 0.0f;

  void Awake() override;
  void DisplayNumber(int number);
};

}  // namespace tv
