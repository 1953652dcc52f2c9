#pragma once
#include "engine/core/Component.h"

namespace tv {

class Camera;
class TextMesh;

// A canvas text that shows a sector's 3D label where the wheel's camera sees it: the window draws
// canvas texts, not 3D ones, so each sector's value rides over the turning wheel on the panel's
// canvas. Its RectTransform is centre-anchored on a screen canvas; hidden while the point is
// behind the camera.
class SectorLabel : public MonoBehaviour {
  TV_CLASS(SectorLabel, MonoBehaviour)
 public:
  static void Reflect(Reflector<SectorLabel>& r);

  Ref<TextMesh> source;
  Ref<Camera> cam;

  void LateUpdate() override;
};

}  // namespace tv
