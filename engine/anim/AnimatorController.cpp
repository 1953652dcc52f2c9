/*
 * Finds states and parameters by exact name in list order; the first of several equal names wins,
 * null means none.
 */
#include "engine/anim/AnimatorController.h"

namespace tv {

const AnimatorState* AnimatorController::FindState(const std::string& n) const {
  for (const auto& s : states)
    if (s.name == n) return &s;
  return nullptr;
}

const AnimatorParameter* AnimatorController::FindParameter(const std::string& n) const {
  for (const auto& p : parameters)
    if (p.name == n) return &p;
  return nullptr;
}

}  // namespace tv
