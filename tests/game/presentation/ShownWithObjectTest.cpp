#include "game/presentation/ShownWithObject.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

// Buttons on a canvas of their own follow a screen that lies elsewhere in the scene: they go and
// come back with it, also when the screen hides through its parent or a menu is drawn over it,
// while their owner stays on.
TEST(ShownWithObjectTest, targets_follow_the_screen_while_the_owner_stays_active) {
  test::TestWorld tw;
  GameObject* canvas = GameObject::Create("Canvas");
  GameObject* screen = GameObject::Create("BaseUI");
  screen->transform()->SetParent(canvas->transform());
  GameObject* menu = GameObject::Create("MainMenu");
  menu->transform()->SetParent(canvas->transform());
  menu->SetActive(false);
  GameObject* owner = GameObject::Create("Rewards");
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  a->transform()->SetParent(owner->transform());
  b->transform()->SetParent(owner->transform());
  screen->SetActive(false);
  auto* mirror = owner->AddComponent<ShownWithObject>();
  mirror->source = Ref(screen);
  mirror->coveredBy = {Ref(menu)};
  mirror->targets = {Ref(a), Ref(b)};
  tw.StepFrames(1);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  EXPECT_TRUE(owner->activeInHierarchy());

  struct Step {
    bool screenOn, canvasOn, menuOn, shown;
  };
  const Step kSteps[] = {{true, true, false, true}, {true, false, false, false},
                         {true, true, false, true}, {true, true, true, false},
                         {true, true, false, true}, {false, true, false, false}};
  for (const Step& s : kSteps) {
    SCOPED_TRACE(testing::Message()
                 << "screen " << s.screenOn << " canvas " << s.canvasOn << " menu " << s.menuOn);
    screen->SetActive(s.screenOn);
    menu->SetActive(s.menuOn);
    canvas->SetActive(s.canvasOn);
    tw.StepFrames(1);
    EXPECT_EQ(a->activeSelf(), s.shown);
    EXPECT_EQ(b->activeSelf(), s.shown);
    EXPECT_TRUE(owner->activeInHierarchy());
  }
}

TEST(ShownWithObjectTest, without_a_source_the_targets_stay_as_the_scene_has_them) {
  test::TestWorld tw;
  GameObject* shown = GameObject::Create("Shown");
  GameObject* hidden = GameObject::Create("Hidden");
  hidden->SetActive(false);
  GameObject::Create("Owner")->AddComponent<ShownWithObject>()->targets = {Ref(shown), Ref(hidden)};
  tw.StepFrames(2);
  EXPECT_TRUE(shown->activeSelf());
  EXPECT_FALSE(hidden->activeSelf());
}

}  // namespace
}  // namespace tv
