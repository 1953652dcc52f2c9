/*
 * Holds the wheel's prizes, tick sound and motion settings, which FortuneWheel looks up through
 * Get. Start draws the turns and duration, and Evaluate turns elapsed time into the share of the
 * rotation done.
 */
#include "game/rewards/FortuneWheelConfig.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/io/NumberFormat.h"
#include "engine/io/Random.h"

namespace tv {

void FortuneWheelConfig::Reflect(Reflector<FortuneWheelConfig>& r) {
  TV_FIELD(r, prizes);
  TV_FIELD(r, tingSound);
  TV_FIELD(r, speedMultiplier);
  TV_FIELD(r, duration);
  TV_FIELD(r, animationCurve);
  TV_OP(r, GetValueFormated);
}

FortuneWheelConfig* FortuneWheelConfig::Get() {
  if (!Instance) Instance = FindObjectOfType<FortuneWheelConfig>(true);
  RegisterStaticReset("FortuneWheelConfig::instance", [] { Instance = nullptr; });
  return Instance.get();
}

void FortuneWheelConfig::Awake() { ClaimInstance(Instance, this, InstancePolicy::FirstWins); }

void FortuneWheelConfig::Start() {
  // Both stay the same for every spin until the scene loads again.
  speedMultiplier = Random::Range(4, 7);
  // The upper bound is excluded, so a spin lasts 2 to 10 seconds.
  duration = Random::Range(2, 11);
}

std::string FortuneWheelConfig::GetValueFormated(int val) const { return FormatThousands(val); }

float FortuneWheelConfig::Evaluate(float t) const {
  t = std::clamp(t, 0.0f, 1.0f);
  if (animationCurve.empty()) {
    const float u = 1 - t;
    // Without a curve the motion slows towards the end: at t = 0.5 it is already 0.875 of the way.
    return 1 - u * u * u;
  }
  if (t <= animationCurve.front().x) return animationCurve.front().y;
  for (size_t i = 1; i < animationCurve.size(); ++i) {
    const Vector2 a = animationCurve[i - 1];
    const Vector2 b = animationCurve[i];
    // Keys must be sorted by x. Between (0, 0) and (0.5, 0.8), t = 0.25 gives 0.4; keys sharing
    // one x yield the later y, avoiding a division by zero.
    if (t <= b.x) return b.x > a.x ? a.y + (b.y - a.y) * (t - a.x) / (b.x - a.x) : b.y;
  }
  return animationCurve.back().y;
}

int FortuneWheelConfig::PrizeAt(int index) const {
  return index >= 0 && index < static_cast<int>(prizes.size()) ? prizes[index] : 0;
}

}  // namespace tv
