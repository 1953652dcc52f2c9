#include "engine/render/Light.h"

namespace tv {

void Light::Reflect(Reflector<Light>& r) {
  r.Field("type", &Light::type);
  r.Field("color", &Light::color);
  r.Field("intensity", &Light::intensity);
  r.Field("range", &Light::range);
  r.Field("spotAngle", &Light::spotAngle);
  r.Field("shadows", &Light::shadows);
  r.Field("shadowStrength", &Light::shadowStrength);
  r.Field("bounceIntensity", &Light::bounceIntensity);
  r.Field("cullingMask", &Light::cullingMask);
}

}  // namespace tv
