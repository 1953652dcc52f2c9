/*
 * Follows a touch from the object it is aimed at to the control that answers it. UIInput is given
 * a target object; the enabled canvas groups on the way up and the object's own image decide
 * whether the touch gets there, and a tap returns the reason when it does not click. A finger goes
 * through press, drag and release in that order. UiProbe records what the bindings received, so a
 * result can be checked against what really ran.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIInput.h"
#include "tests/engine/ui/UiProbe.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

using test::UiProbe;
using Tap = UIInput::TapResult;

struct TouchRoutingTest : ::testing::Test {
  test::TestWorld tw;
};

// HUD (group) / Panel (group) / Button: every group on the way has a say, up to one that
// ignores its parents.
TEST_F(TouchRoutingTest, canvas_groups_decide_whether_a_button_can_be_reached) {
  struct Case {
    const char* name;
    bool outerInteractable, outerBlocks;
    bool innerInteractable, innerBlocks, innerIgnoresParents, innerEnabled;
    // Both kinds of closed group make the button unreachable; the tap tells them apart. A group
    // that does not block raycasts gives NotTouchable, one that is not interactable gives
    // NotInteractable.
    bool reachable;
    Tap tap;
  } cases[] = {
      {"all open", true, true, true, true, false, true, true, Tap::Clicked},
      {"outer not interactable", false, true, true, true, false, true, false, Tap::NotInteractable},
      {"outer lets touches through", true, false, true, true, false, true, false,
       Tap::NotTouchable},
      {"inner not interactable", true, true, false, true, false, true, false, Tap::NotInteractable},
      {"inner lets touches through", true, true, true, false, false, true, false,
       Tap::NotTouchable},
      {"inner ignores a closed outer", false, false, true, true, true, true, true, Tap::Clicked},
      {"disabled inner group has no say", true, true, false, false, false, false, true,
       Tap::Clicked},
  };
  // Each case builds its own HUD, Panel and Button. The tap is aimed at an object and not at a
  // point, so those left from earlier cases are not in its way.
  for (const auto& c : cases) {
    auto* hud = GameObject::Create("HUD");
    auto* outer = hud->AddComponent<CanvasGroup>();
    outer->interactable = c.outerInteractable;
    outer->blocksRaycasts = c.outerBlocks;
    auto* panel = GameObject::Create("Panel", hud->transform());
    auto* inner = panel->AddComponent<CanvasGroup>();
    inner->interactable = c.innerInteractable;
    inner->blocksRaycasts = c.innerBlocks;
    // Ends the climb at this group, so an outer group that is closed in both ways no longer
    // matters.
    inner->ignoreParentGroups = c.innerIgnoresParents;
    inner->SetEnabled(c.innerEnabled);
    auto* go = GameObject::Create("Button", panel->transform());
    auto* b = go->AddComponent<Button>();
    auto* probe = go->AddComponent<UiProbe>();
    b->onClick.AddPersistent(probe, "Hit");

    EXPECT_EQ(CanvasGroup::IsReachable(go), c.reachable) << c.name;
    EXPECT_EQ(UIInput::Tap(go), c.tap) << c.name;
    // The result and the binding must agree: Hit runs once for Clicked and not at all for the
    // other results.
    EXPECT_EQ(probe->calls.size(), c.tap == Tap::Clicked ? 1u : 0u) << c.name;
  }
}

TEST_F(TouchRoutingTest, tap_reports_why_nothing_was_clicked) {
  auto* plain = GameObject::Create("Label");
  EXPECT_EQ(UIInput::Tap(plain), Tap::NoControl);
  // A null target is answered with a result of its own, so a caller may pass on a failed lookup.
  EXPECT_EQ(UIInput::Tap(nullptr), Tap::Missing);

  auto* hidden = GameObject::Create("Hidden");
  hidden->AddComponent<Button>();
  hidden->SetActive(false);
  EXPECT_EQ(UIInput::Tap(hidden), Tap::Inactive);

  // An image that is not a touch target lets the finger through.
  auto* ghost = GameObject::Create("Ghost");
  ghost->AddComponent<Button>();
  // The button itself would accept a click; the image on the same object is what turns the touch
  // away.
  ghost->AddComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(UIInput::Tap(ghost), Tap::NotTouchable);

  auto* off = GameObject::Create("Off");
  off->AddComponent<Button>()->interactable = false;
  EXPECT_EQ(UIInput::Tap(off), Tap::NotInteractable);
}

TEST_F(TouchRoutingTest, tap_selects_the_control_and_a_child_graphic_reaches_its_button) {
  // The selection is kept by the event system, so one has to exist before the tap.
  auto* es = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  auto* go = GameObject::Create("7");
  auto* b = go->AddComponent<Button>();
  auto* probe = go->AddComponent<UiProbe>();
  b->onClick.AddPersistent(probe, "Hit");
  auto* icon = GameObject::Create("Icon", go->transform());
  icon->AddComponent<Image>();

  // The icon has no control of its own, so the tap climbs to the button on its parent.
  EXPECT_EQ(UIInput::Tap(icon), Tap::Clicked);
  EXPECT_EQ(probe->calls.size(), 1u);
  ASSERT_EQ(EventSystem::current(), es);
  // What gets selected is the object that holds the button, not the icon that was touched.
  EXPECT_EQ(es->currentSelectedGameObject(), go);
}

TEST_F(TouchRoutingTest,
       press_and_release_reach_event_triggers_and_a_held_control_is_always_released) {
  auto* hud = GameObject::Create("HUD");
  auto* group = hud->AddComponent<CanvasGroup>();
  auto* go = GameObject::Create("Gas", hud->transform());
  auto* trig = go->AddComponent<EventTrigger>();
  auto* probe = go->AddComponent<UiProbe>();
  // The two bindings differ only in their fixed argument, true for down and false for up, so the
  // record shows the order.
  trig->Get(EventTriggerType::PointerDown).AddPersistent(probe, "TakeBool", Value(true));
  trig->Get(EventTriggerType::PointerUp).AddPersistent(probe, "TakeBool", Value(false));

  // An EventTrigger is enough to take a press; there is no Button on this object.
  EXPECT_TRUE(UIInput::PressObject(go));
  // The HUD stops catching touches while the finger is down; lifting it must still release.
  group->blocksRaycasts = false;
  // The release goes to the control that took the press, without asking the groups again. If it
  // did ask, the control would stay held for good.
  EXPECT_TRUE(UIInput::Release(go));
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"TakeBool true", "TakeBool false"}));

  // And a press on a HUD that lets touches through reaches nothing.
  EXPECT_FALSE(UIInput::PressObject(go));
  // Still the two calls from before: the refused press fired no PointerDown.
  EXPECT_EQ(probe->calls.size(), 2u);
}

TEST_F(TouchRoutingTest, a_drag_moves_off_the_click) {
  auto* go = GameObject::Create("Button");
  auto* b = go->AddComponent<Button>();
  auto* probe = go->AddComponent<UiProbe>();
  b->onClick.AddPersistent(probe, "Hit");
  auto* trig = go->AddComponent<EventTrigger>();
  trig->Get(EventTriggerType::Drag).AddPersistent(probe, "TakeInt", Value(1));

  ASSERT_TRUE(UIInput::PressObject(go));
  ASSERT_TRUE(UIInput::Drag(go, {30, 0}));
  // The release itself still succeeds; it just no longer counts as a click after a drag of 30, so
  // Hit is missing from the record below.
  ASSERT_TRUE(UIInput::Release(go));
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"TakeInt 1"}));
}

}  // namespace
}  // namespace tv
