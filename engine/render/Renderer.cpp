/*
 * Holds the material slots shared by the renderers and computes their world box. slots_ and owned_
 * are parallel: every setter that replaces a slot also clears its owned flag, and the next call to
 * material() or materials() then clones that slot once. Reads through the shared accessors never
 * clone.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"

#include <glm/common.hpp>

namespace tv {

void Renderer::Reflect(Reflector<Renderer>& r) {
  TV_FIELD(r, sortingOrder);
  TV_FIELD(r, sortingLayerName);
  TV_FIELD(r, shadowCastingMode);
  TV_FIELD(r, receiveShadows);
  r.Property("materialCount", &Renderer::materialCount);
  r.Property("sharedMaterials", &Renderer::sharedMaterials, &Renderer::SetSharedMaterials);
  // Reads go through the shared slot so inspecting never makes a copy.
  r.Property(
      "color",
      [](Renderer* x) {
        // Without a material in the first slot the colour reads as clear.
        return x->sharedMaterial() ? x->sharedMaterial().color() : Color::clear();
      },
      [](Renderer* x, Color c) { x->material().SetColor(c); });
  r.Op("GetColor", &Renderer::GetSharedColor);
  r.Op("GetFloat", &Renderer::GetSharedFloat);
  r.Op("GetTexture", &Renderer::GetSharedTexture);
}

Material Renderer::material() {
  if (slots_.empty()) return Material{};
  // The owned flag makes later calls return the same copy, and an empty slot is left as it is.
  if (!owned_[0] && slots_[0]) {
    slots_[0] = slots_[0].Clone();
    owned_[0] = true;
  }
  return slots_[0];
}

void Renderer::SetMaterial(const Material& m) { SetSharedMaterial(m); }

Material Renderer::sharedMaterial() const { return slots_.empty() ? Material{} : slots_[0]; }

// Replaces the first slot only, adding it if there is none; other slots keep their materials and
// copies.
void Renderer::SetSharedMaterial(const Material& m) {
  if (slots_.empty()) {
    slots_.push_back(m);
    owned_.push_back(false);
  } else {
    slots_[0] = m;
    owned_[0] = false;
  }
}

std::vector<Material> Renderer::materials() {
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (!owned_[i] && slots_[i]) {
      slots_[i] = slots_[i].Clone();
      owned_[i] = true;
    }
  }
  return slots_;
}

void Renderer::SetMaterials(const std::vector<Material>& ms) { SetSharedMaterials(ms); }

void Renderer::SetSharedMaterials(const std::vector<Material>& ms) {
  slots_ = ms;
  // Keeps the flags as long as the slot list, which the indexing in materials() relies on.
  owned_.assign(ms.size(), false);
}

Bounds Renderer::bounds() const {
  const Bounds lb = localBounds();
  const Vector3 mn = lb.min(), mx = lb.max();
  Bounds out;
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose min or max per axis: i = 5 (binary 101) gives max x, min y, max z. All
    // eight corners are needed because a rotation can make any of them the extreme one.
    const Vector3 corner{(i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z};
    const Vector3 w = transform->TransformPoint(corner);
    // The first corner starts the box, so the contents of a default Bounds never widen the result.
    if (i == 0)
      out = Bounds(w, Vector3(0));
    else
      out.Encapsulate(w);
  }
  return out;
}

}  // namespace tv

namespace tv {
Color Renderer::GetSharedColor(const std::string& prop) const {
  return sharedMaterial().GetColor(prop);
}
float Renderer::GetSharedFloat(const std::string& prop) const {
  return sharedMaterial().GetFloat(prop);
}
std::string Renderer::GetSharedTexture(const std::string& prop) const {
  return sharedMaterial().GetTexture(prop);
}
}  // namespace tv
