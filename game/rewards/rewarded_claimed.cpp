/*
 * Passes each day button's press to the matching payment method of the menu controller and keeps
 * no state of its own.
 */
#include "game/rewards/rewarded_claimed.h"

#include "game/garage/UIManager.h"

namespace tv {
namespace {
// The menu controller pays, shows the new total and refreshes its cash displays.
void Reward(void (UIManager::*pay)()) {
  // Without a live menu controller the press does nothing.
  if (UIManager* menu = UIManager::Instance.get()) (menu->*pay)();
}
}  // namespace

// Scene buttons reach these methods by their registered names, so renaming one means updating the
// scenes bound to it.
void rewarded_claimed::Reflect(Reflector<rewarded_claimed>& r) {
  TV_OP(r, _day_1);
  TV_OP(r, _day_2);
  TV_OP(r, _day_3);
  TV_OP(r, _day_4);
  TV_OP(r, _day_5);
  TV_OP(r, _day_6);
  TV_OP(r, _day_7);
}

void rewarded_claimed::_day_1() { Reward(&UIManager::_reward_one); }
void rewarded_claimed::_day_2() { Reward(&UIManager::_reward_two); }
void rewarded_claimed::_day_3() { Reward(&UIManager::_reward_three); }
void rewarded_claimed::_day_4() { Reward(&UIManager::_reward_four); }
void rewarded_claimed::_day_5() { Reward(&UIManager::_reward_five); }
void rewarded_claimed::_day_6() { Reward(&UIManager::_reward_six); }
void rewarded_claimed::_day_7() { Reward(&UIManager::_reward_seven); }

}  // namespace tv
