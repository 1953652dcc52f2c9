#pragma once
#include "engine/core/Component.h"

namespace tv {

// Fades and gates a whole UI subtree: alpha, whether its controls take input, whether it catches
// touches at all. Groups nest: every enabled group from an object up to the first one that
// ignores its parents has a say.
class CanvasGroup : public Behaviour {
  TV_CLASS(CanvasGroup, Behaviour)
 public:
  static void Reflect(Reflector<CanvasGroup>& r);

  float alpha() const { return alpha_; }
  void SetAlpha(float a);  // clamped to 0..1; NaN reads as 0
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // Every group over `go` lets its controls take input.
  static bool GroupsAllowInteraction(const GameObject* go);
  // Every group over `go` catches touches.
  static bool GroupsBlockRaycasts(const GameObject* go);
  // The product of the alphas of the groups over `go`.
  static float EffectiveAlpha(const GameObject* go);
  // A finger can reach a control on `go`: active, and every group over it interactable and
  // catching touches.
  static bool IsReachable(const GameObject* go);

 private:
  float alpha_ = 1.0f;
};

}  // namespace tv
