#pragma once
#include "game/gameplay/LevelFinish.h"

namespace tv {

// The finish of career level 5: 10000 drift points complete it.
class scoremission5 : public LevelFinish {
  TV_CLASS(scoremission5, LevelFinish)
 public:
  static void Reflect(Reflector<scoremission5>& r);
  scoremission5() : LevelFinish(Level{5, 10000, 1.5f, 1.0f}) {}
};

}  // namespace tv
