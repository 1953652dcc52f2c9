/*
 * Presses the seven day buttons of one rewarded_claimed component in turn and checks after each
 * press that the cash in PlayerInventory has grown by that day's amount.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/garage/UIManager.h"
#include "game/profile/PlayerInventory.h"
#include "game/rewards/rewarded_claimed.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

TEST(RewardedClaimedTest, each_day_button_pays_its_amount_through_the_menu) {
  test::TestWorld tw;
  rewarded_claimed* days;
  {
    World::ConstructionScope scope;
    GameObject::Create("PlayerInventory")->AddComponent<PlayerInventory>();
    GameObject::Create("UIManager")->AddComponent<UIManager>();
    days = GameObject::Create("Days")->AddComponent<rewarded_claimed>();
  }
  tw.StepFrames(1);
  const int pays[] = {200, 400, 600, 800, 1000, 1200, 1500};
  // The total starts from the cash held after the first frame, so any opening balance works; after
  // day 2 it must stand 600 higher (200 + 400).
  int expected = PlayerInventory::Instance->GetCash();
  for (int d = 1; d <= 7; ++d) {
    CallOperation(days, "_day_" + std::to_string(d));
    expected += pays[d - 1];
    EXPECT_EQ(PlayerInventory::Instance->GetCash(), expected) << d;
  }
}

}  // namespace
}  // namespace tv
