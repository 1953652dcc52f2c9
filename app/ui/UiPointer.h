#pragma once
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"

namespace tv {

class GameObject;
class UiLayout;

// The window's fingers (the mouse is finger 0) on the canvases: a finger that goes down on a UI
// object presses it (the control under it, as a touch screen does), moving drags it, lifting
// releases it and clicks when it lifts where it went down. Reads the engine's touches after
// the window's events of every frame, against the layout last drawn.
class UiPointer {
 public:
  void Update(const UiLayout& layout);
  // The object finger 0 holds down, for the pressed look.
  GameObject* held() const;
  // Fingers lifted from a UI object they pressed, so far (the click sound).
  int clicks() const { return clicks_; }

 private:
  struct Held {
    Ref<GameObject> go;
    Vector2 last;
    float scale = 1;  // pixels per canvas unit where it was pressed
  };
  std::map<int, Held> fingers_;
  int clicks_ = 0;
};

}  // namespace tv
