/*
 * Copies a 3D label's text each frame and projects its position onto the canvas, in LateUpdate so
 * that movement made in Update is already included.
 */
#include "game/rewards/SectorLabel.h"

#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"

namespace tv {
namespace {
constexpr float kReferenceHeight = 720.0f;  // screen canvases scale with the height against it
}  // namespace

void SectorLabel::Reflect(Reflector<SectorLabel>& r) {
  TV_FIELD(r, source);
  TV_FIELD(r, cam);
}

void SectorLabel::LateUpdate() {
  Text* label = GetComponent<Text>();
  RectTransform* rt = GetComponent<RectTransform>();
  if (!source || !cam || !label || !rt) return;
  label->text = source->text;
  const Vector3 p = cam->WorldToScreenPoint(source->transform->position());
  label->SetEnabled(p.z > 0);
  const float h = static_cast<float>(Screen::height());
  // A window without height would divide by zero below.
  if (h <= 0) return;
  const float units = kReferenceHeight / h;  // canvas units per pixel
  // Offsets count from the screen centre: at 2560x1440, pixel x 1920 gives (1920 - 1280) * 0.5 =
  // 320.
  rt->SetAnchoredPosition({(p.x - Screen::width() * 0.5f) * units, (p.y - h * 0.5f) * units});
}

}  // namespace tv
