/*
 * Copies the configured number into the renderer's sorting order once at start; later changes to
 * layerID have no effect.
 */
#include "game/rewards/SetSortOrder.h"

#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace tv {

void SetSortOrder::Reflect(Reflector<SetSortOrder>& r) { TV_FIELD(r, layerID); }

void SetSortOrder::Start() {
  if (Renderer* rend = GetComponent<Renderer>()) rend->sortingOrder = layerID;
}

}  // namespace tv
