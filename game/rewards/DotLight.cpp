/*
 * Registers the dot's sprite reference and adds no behaviour itself.
 */
#include "game/rewards/DotLight.h"

#include "engine/render/SpriteRenderer.h"

namespace tv {

void DotLight::Reflect(Reflector<DotLight>& r) { TV_FIELD(r, spRend); }

}  // namespace tv
