#pragma once
#include "engine/core/Component.h"

namespace tv {

class Camera;

// The root of a UI tree. A root screen canvas is as large as the screen.
class Canvas : public Behaviour {
  TV_CLASS(Canvas, Behaviour)
 public:
  static void Reflect(Reflector<Canvas>& r);
  enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  float scaleFactor = 1.0f;
  Ref<Camera> worldCamera;

  // Sets the screen's size. Root screen canvases are the screen, so what hangs from their edges
  // and corners is moved with them (a window resized or switched to full screen).
  static void SetScreenSize(int width, int height);

  // No canvas above this one in the hierarchy.
  bool isRootCanvas() const;
  Canvas* rootCanvas();
};

}  // namespace tv
