/*
 * Passes each collision of the peg on to the wheel, which plays the tick; without a wheel nothing
 * sounds.
 */
#include "game/rewards/DotForSound.h"

#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "game/rewards/FortuneWheel.h"

namespace tv {

void DotForSound::Reflect(Reflector<DotForSound>& r) { TV_FIELD(r, pointSprite); }

void DotForSound::Awake() {
  // A sprite set in the scene wins.
  if (!pointSprite) pointSprite = GetComponent<SpriteRenderer>();
}

void DotForSound::OnCollisionEnter2D(Collider2D*) {
  if (FortuneWheel* wheel = FortuneWheel::Get()) wheel->PlayHitClip();
}

}  // namespace tv
