#pragma once
#include "game/gameplay/LevelFinish.h"

namespace tv {

// The finish of career level 9: 30000 drift points complete it.
class LVLMISSION9 : public LevelFinish {
  TV_CLASS(LVLMISSION9, LevelFinish)
 public:
  static void Reflect(Reflector<LVLMISSION9>& r);
  LVLMISSION9() : LevelFinish(Level{9, 30000, 1.5f, 1.0f}) {}
};

}  // namespace tv
