#include "game/rewards/rewarded_claimed.h"

#include "game/rewards/OtherScreens.h"

namespace tv {
namespace {
void Reward(const char* op) { other_screens::Call("UIManager", op); }
}  // namespace

void rewarded_claimed::Reflect(Reflector<rewarded_claimed>& r) {
  TV_OP(r, _day_1);
  TV_OP(r, _day_2);
  TV_OP(r, _day_3);
  TV_OP(r, _day_4);
  TV_OP(r, _day_5);
  TV_OP(r, _day_6);
  TV_OP(r, _day_7);
}

void rewarded_claimed::_day_1() { Reward("_reward_one"); }
void rewarded_claimed::_day_2() { Reward("_reward_two"); }
void rewarded_claimed::_day_3() { Reward("_reward_three"); }
void rewarded_claimed::_day_4() { Reward("_reward_four"); }
void rewarded_claimed::_day_5() { Reward("_reward_five"); }
void rewarded_claimed::_day_6() { Reward("_reward_six"); }
void rewarded_claimed::_day_7() { Reward("_reward_seven"); }

}  // namespace tv
