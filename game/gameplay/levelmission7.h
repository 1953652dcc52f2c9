#pragma once
#include "game/gameplay/LevelFinish.h"

namespace tv {

// The finish of career level 7: 20000 drift points complete it.
class levelmission7 : public LevelFinish {
  TV_CLASS(levelmission7, LevelFinish)
 public:
  static void Reflect(Reflector<levelmission7>& r);
  levelmission7() : LevelFinish(Level{7, 20000, 1.5f, 1.0f}) {}
};

}  // namespace tv
