#pragma once
#include "game/gameplay/LevelFinish.h"

namespace tv {

// The finish of career level 3: 5000 drift points complete it.
class levelmision3 : public LevelFinish {
  TV_CLASS(levelmision3, LevelFinish)
 public:
  static void Reflect(Reflector<levelmision3>& r);
  levelmision3() : LevelFinish(Level{3, 5000, 1.5f, 1.0f}) {}
};

}  // namespace tv
