#pragma once
#include <string>

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

namespace tv {

// A sprite in the scene (the prize wheel's dots); drawn in sortingOrder among sprites.
class SpriteRenderer : public Renderer {
  TV_CLASS(SpriteRenderer, Renderer)
 public:
  static void Reflect(Reflector<SpriteRenderer>& r);

  std::string sprite;
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;
  Vector2 size{1, 1};  // the sprite's size in world units

  Bounds localBounds() const override { return Bounds(Vector3(0), Vector3(size.x, size.y, 0)); }
};

}  // namespace tv
