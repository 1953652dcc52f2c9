/*
 * Throttles a camera through its enabled flag: a repeating call raises it, and the post-render
 * callback counts the frame and lowers it again.
 */
#include "game/cameras/ReflectionCamLimiter.h"
#include "engine/core/GameObject.h"

#include "engine/render/Camera.h"

namespace tv {

void ReflectionCamLimiter::Reflect(Reflector<ReflectionCamLimiter>& r) {
  TV_FIELD(r, FPS);
  TV_FIELD(r, renderCam);
  TV_FIELD(r, renders);
  TV_OP(r, Render);
}

void ReflectionCamLimiter::Start() {
  renderCam = GetComponent<Camera>();
  Render();
  // With FPS at 5 the repeats come every 0.2 s; at zero or below the single Render above is the
  // only one.
  if (FPS > 0) InvokeRepeating("Render", 1.0f / FPS, 1.0f / FPS);
}

void ReflectionCamLimiter::Render() {
  if (renderCam) renderCam->SetEnabled(true);
}

void ReflectionCamLimiter::OnPostRender() {
  if (!renderCam || !renderCam->enabled()) return;
  ++renders;
  renderCam->SetEnabled(false);
}

void ReflectionCamLimiter::OnDestroy() { CancelInvoke("Render"); }

}  // namespace tv
