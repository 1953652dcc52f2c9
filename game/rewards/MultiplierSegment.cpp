/*
 * Maps a segment's name to a multiplier and switches its highlight object on or off.
 */
#include "game/rewards/MultiplierSegment.h"

#include "engine/core/World.h"

namespace tv::multiplier_segment {

int Multiplier(const std::string& name) {
  if (name == "2") return 2;
  if (name == "3") return 3;
  if (name == "4") return 4;
  return 0;
}

GameObject* Light(GameObject* segment) {
  // The highlight is the second child, so a segment with fewer children stays dark.
  if (!segment || segment->transform()->childCount() < 2) return nullptr;
  GameObject* highlight = segment->transform()->GetChild(1)->gameObject;
  highlight->SetActive(true);
  return highlight;
}

void Unlight(Ref<GameObject>& lit) {
  if (lit) lit->SetActive(false);
  lit = nullptr;
}

}  // namespace tv::multiplier_segment
