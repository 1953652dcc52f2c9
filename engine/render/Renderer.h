#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

namespace tv {

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

// Base of everything drawn in the 3D scene. Material slots follow the engine's rule: `material`
// and `materials` hand out this renderer's own copies (made on first use, so a change to them
// touches this renderer only); `sharedMaterial(s)` are the assets as assigned.
class Renderer : public Behaviour {
  TV_CLASS(Renderer, Behaviour)
 public:
  static void Reflect(Reflector<Renderer>& r);

  Material material();
  void SetMaterial(const Material& m);
  Material sharedMaterial() const;
  void SetSharedMaterial(const Material& m);
  std::vector<Material> materials();
  void SetMaterials(const std::vector<Material>& ms);
  const std::vector<Material>& sharedMaterials() const { return slots_; }
  void SetSharedMaterials(const std::vector<Material>& ms);
  int materialCount() const { return static_cast<int>(slots_.size()); }

  // World-space box around the local box, following the object's pose.
  Bounds bounds() const;
  // The local box: a mesh beside the renderer gives it, otherwise the one set here.
  virtual Bounds localBounds() const { return localBounds_; }
  void SetLocalBounds(const Bounds& b) { localBounds_ = b; }

  // Inspection of the first slot by property name, without making a copy.
  Color GetSharedColor(const std::string& prop) const;
  float GetSharedFloat(const std::string& prop) const;
  std::string GetSharedTexture(const std::string& prop) const;

  int sortingOrder = 0;
  std::string sortingLayerName = "Default";
  ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
  bool receiveShadows = true;

 protected:
  Bounds localBounds_;

 private:
  std::vector<Material> slots_;
  std::vector<bool> owned_;  // slot holds this renderer's own copy
};

}  // namespace tv
