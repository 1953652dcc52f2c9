#pragma once
#include <memory>
#include <string>

#include "app/ui/TextRenderer.h"
#include "app/ui/UiLayout.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace tv {

class World;
class GameObject;

// Draws the screen canvases over the 3D picture: images (colour; a sprite as a rounded, shaded
// placeholder in a colour of its own name with its initials when nothing else labels it;
// horizontal, vertical and radial fill), raw images, texts (size, alignment, best fit, Latin and
// Arabic), buttons' pressed and disabled looks, sliders' track and handle from their value,
// toggles' check marks, masks and scroll viewports as clips, canvas-group alpha. Then a
// placeholder for each ad the ad manager has on screen, at its anchor, labelled.
class UiRenderer {
 public:
  UiRenderer();
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  bool Init(std::string& why);  // the GL context current
  void Render(World& world, int width, int height);

  const UiLayout& layout() const { return layout_; }
  TextRenderer& text() { return text_; }
  // The control a finger holds down now, drawn pressed.
  void SetPressed(GameObject* go) { pressed_ = go; }

  struct Stats {
    int quads = 0;
    int texts = 0;
    int ads = 0;
  };
  const Stats& stats() const { return stats_; }

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  UiLayout layout_;
  TextRenderer text_;
  Ref<GameObject> pressed_;
  Stats stats_;
};

}  // namespace tv
