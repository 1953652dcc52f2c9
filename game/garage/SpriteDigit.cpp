/*
 * Splits a number into decimal digits and lays them over a fixed row of images, hiding the slots
 * left over. Awake has to run before a centred number is shown, because it records the resting
 * position and slot width that the centring uses.
 */
#include "game/garage/SpriteDigit.h"

#include "engine/io/Debug.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace tv {

void SpriteDigit::Reflect(Reflector<SpriteDigit>& r) {
  TV_FIELD(r, Alignment);
  TV_FIELD(r, DigitSprites);
  TV_FIELD(r, DigitImage);
  TV_FIELD(r, HideIfZero);
  TV_FIELD(r, rightVector);
  TV_FIELD(r, basePosition);
  TV_FIELD(r, digitSpriteWidth);
  TV_OP(r, DisplayNumber);
}

void SpriteDigit::Awake() {
  digits.assign(DigitImage.size(), 0);
  basePosition = transform->localPosition();
  digitSpriteWidth = 0.0f;
  if (!DigitImage.empty() && DigitImage[0]) {
    if (RectTransform* rt = RectTransformOf(DigitImage[0].get()))
      digitSpriteWidth = rt->rect().width;
  }
}

void SpriteDigit::DisplayNumber(int number) {
  Debug::Log("number " + std::to_string(number));
  const int slots = static_cast<int>(DigitImage.size());
  // Digits come out lowest first and stop at the slot count: 407 is stored as 7, 0, 4, and 12345
  // in three slots keeps 345. Zero and negative numbers give no digits.
  digits.assign(static_cast<size_t>(slots), 0);
  int count = 0;
  for (int n = number; n > 0 && count < slots; n /= 10)
    digits[static_cast<size_t>(count++)] = n % 10;
  if (count == 0 && !HideIfZero && slots > 0) count = 1;  // a single 0

  auto show = [&](int slot, int digit) {
    Image* img = DigitImage[static_cast<size_t>(slot)].get();
    if (!img) return;
    img->SetEnabled(true);
    // A sprite list shorter than ten shows the slot without changing its picture.
    if (digit < static_cast<int>(DigitSprites.size()))
      img->sprite = DigitSprites[static_cast<size_t>(digit)];
  };
  auto hide = [&](int slot) {
    if (Image* img = DigitImage[static_cast<size_t>(slot)].get()) img->SetEnabled(false);
  };

  // Right alignment fills the last slots: 407 in five slots hides 0 and 1 and shows 4, 0, 7 in 2
  // to 4.
  if (Alignment == SpriteDigitAlignment::RIGHT) {
    for (int j = 0; j < slots - count; ++j) hide(j);
    for (int j = 0; j < count; ++j)
      show(slots - count + j, digits[static_cast<size_t>(count - 1 - j)]);
    return;
  }
  for (int j = 0; j < slots; ++j) {
    if (j < count)
      show(j, digits[static_cast<size_t>(count - 1 - j)]);
    else
      hide(j);
  }
  // Half the unused width is added to basePosition, not to the current position, so repeated calls
  // do not drift. For 407 in five slots the shift is one slot width.
  if (Alignment == SpriteDigitAlignment::CENTER)
    transform->SetLocalPosition(
        basePosition + rightVector * (digitSpriteWidth * static_cast<float>(slots - count) / 2.0f));
}

}  // namespace tv
