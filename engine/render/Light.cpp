/*
 * Registers a light's settings by name for reflection; no lighting is computed here.
 */
#include "engine/render/Light.h"

namespace tv {

void Light::Reflect(Reflector<Light>& r) {
  TV_FIELD(r, type);
  TV_FIELD(r, color);
  TV_FIELD(r, intensity);
  TV_FIELD(r, range);
  TV_FIELD(r, spotAngle);
  TV_FIELD(r, shadows);
  TV_FIELD(r, shadowStrength);
  TV_FIELD(r, bounceIntensity);
  TV_FIELD(r, cullingMask);
}

}  // namespace tv
