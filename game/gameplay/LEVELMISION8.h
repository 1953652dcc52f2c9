#pragma once
#include "game/gameplay/LevelFinish.h"

namespace tv {

// The finish of career level 8: 25000 drift points complete it.
class LEVELMISION8 : public LevelFinish {
  TV_CLASS(LEVELMISION8, LevelFinish)
 public:
  static void Reflect(Reflector<LEVELMISION8>& r);
  LEVELMISION8() : LevelFinish(Level{8, 25000, 1.5f, 1.0f}) {}
};

}  // namespace tv
