#pragma once
#include <string>

#include "engine/core/Ref.h"

namespace tv {

class GameObject;

// What both multiplier panels do with the segment the stopped arrow meets.
namespace multiplier_segment {

// The segment's multiplier by its name: 2, 3 or 4; 0 for anything else (a gap).
int Multiplier(const std::string& name);
// Shows the segment's highlight (its second child); the highlight, or null.
GameObject* Light(GameObject* segment);
// Hides a highlight lit the last time, so a reopened panel starts dark.
void Unlight(Ref<GameObject>& lit);

}  // namespace multiplier_segment
}  // namespace tv
