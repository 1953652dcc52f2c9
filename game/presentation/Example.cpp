/*
 * Scrolls one material's main texture sideways, working the offset out from the time since Start
 * instead of adding it up per frame.
 */
#include "game/presentation/Example.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"

namespace tv {

void Example::Reflect(Reflector<Example>& r) {
  TV_FIELD(r, scrollSpeed);
  TV_FIELD(r, Material);
  TV_FIELD(r, rend);
}

void Example::Start() {
  rend = GetComponent<Renderer>();
  start_ = Time::time;
}

void Example::Update() {
  if (!rend) return;
  auto mats = rend->materials();
  if (Material < 0 || Material >= static_cast<int>(mats.size())) return;  // a bad index from data
  // At the default speed of 0.5, 3 s after Start gives an offset of 1.5.
  const float x = static_cast<float>(Time::time - start_) * scrollSpeed;
  mats[static_cast<size_t>(Material)].SetTextureOffset("_MainTex", {x, 0});
}

}  // namespace tv
