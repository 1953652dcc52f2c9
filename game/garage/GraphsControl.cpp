/*
 * Sorts the device into one of four memory tiers and applies that tier's far clip distance to the
 * cameras and its shadow setting to the main light.
 */
#include "game/garage/GraphsControl.h"

#include <fmt/format.h>

#include "engine/io/Debug.h"
#include "engine/io/SystemInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"

namespace tv {

void GraphsControl::Reflect(Reflector<GraphsControl>& r) {
  TV_FIELD(r, Cam_Far);
  TV_FIELD(r, Cameras);
  TV_FIELD(r, MainLight);
  TV_OP(r, Culling);
}

void GraphsControl::OnEnable() { Invoke("Culling", 0.5f); }

void GraphsControl::Culling() {
  Debug::Log("Culling");
  const int memory = SystemInfo::systemMemorySize();
  // Upper bounds are inclusive: 2200 gives tier 0, 2201 gives tier 1 and 4201 gives tier 3.
  const size_t tier = memory <= 2200 ? 0 : memory <= 3800 ? 1 : memory <= 4200 ? 2 : 3;
  // Returning here leaves the light untouched as well as the cameras.
  if (tier >= Cam_Far.size()) {
    Debug::LogError(fmt::format("GraphsControl: no far distance for tier {} ({} entries)", tier,
                                Cam_Far.size()));
    return;
  }
  for (const Ref<Camera>& cam : Cameras)
    if (cam) cam->farClipPlane = Cam_Far[tier];
  if (MainLight) MainLight->shadows = tier == 3 ? LightShadows::Soft : LightShadows::None;
}

}  // namespace tv
