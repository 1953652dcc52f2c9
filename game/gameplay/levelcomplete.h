#pragma once
#include "game/gameplay/LevelFinish.h"

namespace tv {

// The finish of career level 1: 3000 drift points complete it.
class levelcomplete : public LevelFinish {
  TV_CLASS(levelcomplete, LevelFinish)
 public:
  static void Reflect(Reflector<levelcomplete>& r);
  levelcomplete() : LevelFinish(Level{1, 3000, 1.0f, 1.0f}) {}
};

}  // namespace tv
