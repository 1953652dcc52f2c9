#pragma once
#include "game/gameplay/LevelFinish.h"

namespace tv {

// The finish of career level 6: 15000 drift points complete it.
class levelmission_6 : public LevelFinish {
  TV_CLASS(levelmission_6, LevelFinish)
 public:
  static void Reflect(Reflector<levelmission_6>& r);
  levelmission_6() : LevelFinish(Level{6, 15000, 1.5f, 2.0f}) {}

 protected:
  void ScheduleFail() override;
};

}  // namespace tv
