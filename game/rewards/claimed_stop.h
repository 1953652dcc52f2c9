#pragma once
#include "engine/core/Component.h"

namespace tv {

// The stop button's handler on the multiplier arrow: halts the sweep and arms the arrow's trigger,
// which then meets the segment under it. Each time the arrow shows again the sweep starts over
// with the trigger off, so the panel works every time it opens.
class claimed_stop : public MonoBehaviour {
  TV_CLASS(claimed_stop, MonoBehaviour)
 public:
  static void Reflect(Reflector<claimed_stop>& r);

  void OnEnable() override;
  void stoper();
};

}  // namespace tv
