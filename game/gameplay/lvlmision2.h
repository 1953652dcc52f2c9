#pragma once
#include "game/gameplay/LevelFinish.h"

namespace tv {

// The finish of career level 2: 5000 drift points complete it.
class lvlmision2 : public LevelFinish {
  TV_CLASS(lvlmision2, LevelFinish)
 public:
  static void Reflect(Reflector<lvlmision2>& r);
  lvlmision2() : LevelFinish(Level{2, 5000, 1.5f, 1.0f}) {}
};

}  // namespace tv
