#pragma once
#include "game/gameplay/LevelFinish.h"

namespace tv {

// The finish of career level 10: 35000 drift points complete it.
class levelcomplete10 : public LevelFinish {
  TV_CLASS(levelcomplete10, LevelFinish)
 public:
  static void Reflect(Reflector<levelcomplete10>& r);
  levelcomplete10() : LevelFinish(Level{10, 35000, 1.5f, 1.0f}) {}

 protected:
  void Complete() override;
  void ScheduleFail() override;
};

}  // namespace tv
