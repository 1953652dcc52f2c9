#pragma once
#include "game/gameplay/LevelFinish.h"

namespace tv {

// The finish of career level 4: 5000 drift points complete it.
class scoremissioncomplete : public LevelFinish {
  TV_CLASS(scoremissioncomplete, LevelFinish)
 public:
  static void Reflect(Reflector<scoremissioncomplete>& r);
  scoremissioncomplete() : LevelFinish(Level{4, 5000, 1.5f, 1.0f}) {}

 protected:
  void ShowFailPanel() override;
};

}  // namespace tv
