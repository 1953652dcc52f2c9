#pragma once
#include "engine/core/Component.h"

namespace tv {

// Seven day buttons that each pay a fixed amount through the menu controller.
class rewarded_claimed : public MonoBehaviour {
  TV_CLASS(rewarded_claimed, MonoBehaviour)
 public:
  static void Reflect(Reflector<rewarded_claimed>& r);

  void _day_1();
  void _day_2();
  void _day_3();
  void _day_4();
  void _day_5();
  void _day_6();
  void _day_7();
};

}  // namespace tv
