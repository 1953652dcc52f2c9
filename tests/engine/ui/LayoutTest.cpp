/*
 * Checks where rects end up and how a ScrollRect moves its content. The scroll tests share one
 * geometry: 500 units of content in a 100 unit window, with the content's pivot on its left edge,
 * so its x runs from -50 at the start to -450 at the end. Drags and setters move the content at
 * once, while change events, finger speed and gliding need frames to be stepped.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIInput.h"
#include "tests/engine/ui/UiProbe.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

using test::UiProbe;

struct LayoutTest : ::testing::Test {
  test::TestWorld tw;
  RectTransform* Rect(const char* name, Transform* parent, Vector2 size) {
    auto* rt = GameObject::Create(name, parent)->AddComponent<RectTransform>();
    // The size delta is the size itself only while both anchors are one point; once they are
    // stretched apart it becomes a difference.
    rt->SetSizeDelta(size);
    return rt;
  }
};

TEST_F(LayoutTest, anchored_position_is_measured_from_the_anchor_in_the_parent_rect) {
  auto* canvasGo = GameObject::Create("Canvas");
  canvasGo->AddComponent<Canvas>();
  auto* canvas = canvasGo->AddComponent<RectTransform>();
  EXPECT_EQ(canvas->rect().width, static_cast<float>(Screen::width()));

  auto* panel = Rect("Panel", canvasGo->transform(), {400, 200});
  auto* child = Rect("Child", panel->transform, {50, 50});
  child->SetAnchorMin({1, 1});  // top-right corner of the panel
  child->SetAnchorMax({1, 1});
  child->SetAnchoredPosition({-10, -20});
  EXPECT_EQ(child->anchoredPosition(), Vector2(-10, -20));
  // The panel is 400 by 200 around its centre, so its top-right corner is at (200, 100); adding
  // (-10, -20) gives (190, 80).
  EXPECT_EQ(child->transform->localPosition(), Vector3(190, 80, 0));

  // Stretched across the panel with a 20 px inset on each side.
  auto* fill = Rect("Fill", panel->transform, {-40, -40});
  fill->SetAnchorMin({0, 0});
  fill->SetAnchorMax({1, 1});
  // The size delta is added to the stretched area: 400 - 40 = 360 and 200 - 40 = 160.
  EXPECT_EQ(fill->rect().width, 360.0f);
  EXPECT_EQ(fill->rect().height, 160.0f);
}

TEST_F(LayoutTest, scroll_view_position_maps_to_the_content_and_reports_after_the_frame) {
  auto* view = Rect("Viewport", nullptr, {100, 100});
  auto* content = Rect("Content", view->transform, {500, 100});
  // With the pivot on the left edge, x tells where that edge lies from the window's centre; the
  // window's own left edge is at -50.
  content->SetPivot({0, 0.5f});
  content->SetAnchoredPosition({-50, 0});  // left edges flush
  auto* sr = view->gameObject->AddComponent<ScrollRect>();
  sr->content = content;
  sr->vertical = false;
  auto* probe = view->gameObject->AddComponent<UiProbe>();
  sr->onValueChanged.AddDynamic(probe, "TakeFloat");
  tw.StepFrames(1);
  EXPECT_FLOAT_EQ(sr->horizontalNormalizedPosition(), 0.0f);
  // Taking up the first position is not a scroll, so nothing is reported.
  EXPECT_TRUE(probe->floats.empty());

  sr->SetHorizontalNormalizedPosition(1.0f);
  // The content can travel 500 - 100 = 400 units, so the end is at -50 - 400 = -450.
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, -450.0f);  // right edges flush
  tw.StepFrames(1);
  ASSERT_EQ(probe->floats.size(), 1u);
  EXPECT_FLOAT_EQ(probe->floats[0], 1.0f);

  // Moving the content directly is a scroll too.
  content->SetAnchoredPosition({-250, 0});
  tw.StepFrames(1);
  ASSERT_EQ(probe->floats.size(), 2u);
  // 200 of the 400 units are scrolled: (-50 + 250) / 400 = 0.5.
  EXPECT_FLOAT_EQ(probe->floats[1], 0.5f);
  tw.StepFrames(1);
  EXPECT_EQ(probe->floats.size(), 2u);
}

TEST_F(LayoutTest, scroll_content_follows_the_finger_past_the_end_and_back) {
  auto* view = Rect("Viewport", nullptr, {100, 100});
  auto* content = Rect("Content", view->transform, {500, 100});
  content->SetPivot({0, 0.5f});
  content->SetAnchoredPosition({-50, 0});
  auto* sr = view->gameObject->AddComponent<ScrollRect>();
  sr->content = content;
  sr->vertical = false;
  ASSERT_TRUE(UIInput::PressObject(view->gameObject, 0, {50, 50}));
  UIInput::Drag(view->gameObject, {-100, 0});
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, -150.0f);
  UIInput::Drag(view->gameObject, {-900, 0});  // far past the right end: held at the end
  // The finger itself is at -150 - 900 = -1050. That excess has to be remembered, or the drag back
  // by 900 would end at the start of the list instead of at -150.
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, -450.0f);
  UIInput::Drag(view->gameObject, {900, 0});  // back again: under the finger once more
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, -150.0f);
  UIInput::Release(view->gameObject);
}

// A long list, scrolled sideways: 500 units of content in a 100 unit window, left edges flush.
struct ScrollFlick : LayoutTest {
  RectTransform* view = nullptr;
  RectTransform* content = nullptr;
  ScrollRect* sr = nullptr;
  void SetUp() override {
    view = Rect("Viewport", nullptr, {100, 100});
    content = Rect("Content", view->transform, {500, 100});
    content->SetPivot({0, 0.5f});
    content->SetAnchoredPosition({-50, 0});
    sr = view->gameObject->AddComponent<ScrollRect>();
    sr->content = content;
    sr->vertical = false;
    tw.StepFrames(1);
  }
  float X() const { return content->anchoredPosition().x; }
  // The finger drags by `step` each frame for `frames` frames; then holds still and lifts.
  void Flick(float step, int frames, int stillFrames = 0) {
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(UIInput::PressObject(view->gameObject, 0, {50, 50}));
    for (int i = 0; i < frames; ++i) {
      UIInput::Drag(view->gameObject, {step, 0});
      // One frame per drag gives the list a speed to measure: 6 units a frame at 60 frames a
      // second is 360.
      tw.StepFrames(1);
    }
    tw.StepFrames(stillFrames);
    UIInput::Release(view->gameObject);
  }
};

TEST_F(ScrollFlick, a_flick_glides_on_slowing_down_and_comes_to_rest) {
  Flick(-6, 5);  // 360 units a second to the left
  const float lifted = X();
  EXPECT_FLOAT_EQ(lifted, -80);
  EXPECT_LT(sr->velocity().x, -150);
  tw.StepFrames(1);
  // Moving left lowers x, so differences are taken as old minus new to come out positive.
  const float first = lifted - X();
  EXPECT_GT(first, 2);  // it glides on the way it went
  tw.StepFrames(30);
  const float before = X();
  tw.StepFrames(1);
  EXPECT_LT(before - X(), first);  // ... slower and slower
  EXPECT_GT(before - X(), 0);
  tw.StepSeconds(5);
  // Exactly zero: the slowing has to end in a full stop, not in a creep that gets ever smaller.
  EXPECT_EQ(sr->velocity(), Vector2(0, 0));
  const float rest = X();
  EXPECT_LT(rest, lifted - 50);
  EXPECT_GT(rest, -450);  // short of the end
  tw.StepFrames(10);
  EXPECT_FLOAT_EQ(X(), rest);
}

TEST_F(ScrollFlick, a_hard_flick_stops_at_the_end_of_the_list) {
  // The finger leaves x at -50 - 200 = -250, at 2400 units a second with only 200 units left to
  // go.
  Flick(-40, 5);
  tw.StepSeconds(3);
  EXPECT_FLOAT_EQ(X(), -450);  // right edges flush, never past them
  EXPECT_EQ(sr->velocity(), Vector2(0, 0));
  EXPECT_FLOAT_EQ(sr->horizontalNormalizedPosition(), 1);
}

struct StopCase {
  const char* name;
  int stillFrames;  // the finger rests before it lifts
  bool inertia;
  bool stopMovement;  // the list is told to stop once the finger is up
};

// Adds the parameter to the flick fixture, so the TEST_P body keeps its SetUp and Flick.
class ScrollStops : public ScrollFlick, public ::testing::WithParamInterface<StopCase> {};

TEST_P(ScrollStops, the_content_stays_where_the_finger_left_it) {
  // Set before the flick, so that it already holds when the finger lifts and a glide would begin.
  sr->inertia = GetParam().inertia;
  Flick(-6, 5, GetParam().stillFrames);
  if (GetParam().stopMovement) sr->StopMovement();
  const float lifted = X();
  tw.StepSeconds(2);
  EXPECT_NEAR(X(), lifted, 0.5f);
}

// Three ways to end without a glide: a speed that has died away over 40 still frames, inertia
// switched off, and an explicit stop. The lambda makes the case names part of the test names, so
// they keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Flick, ScrollStops,
                         ::testing::Values(StopCase{"held_still_before_lifting", 40, true, false},
                                           StopCase{"without_inertia", 0, false, false},
                                           StopCase{"stopped_by_the_game", 0, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollFlick, a_finger_catches_a_gliding_list) {
  Flick(-6, 5);
  tw.StepFrames(5);
  ASSERT_TRUE(UIInput::PressObject(view->gameObject, 0, {50, 50}));
  UIInput::Drag(view->gameObject, {0.5f, 0});
  const float caught = X();
  // The finger stays down through these frames, so the content must hold to it instead of gliding
  // on.
  tw.StepFrames(20);
  EXPECT_NEAR(X(), caught, 0.5f);
  UIInput::Release(view->gameObject);
}

}  // namespace
}  // namespace tv
