#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"

namespace tv {

// Names the mesh drawn by the renderer beside it and carries the mesh's local box.
class MeshFilter : public Component {
  TV_CLASS(MeshFilter, Component)
 public:
  static void Reflect(Reflector<MeshFilter>& r);

  std::string mesh;
  Bounds meshBounds{Vector3(0), Vector3(1)};
};

}  // namespace tv
