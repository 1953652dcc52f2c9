/*
 * Drives the UI controls in a small test world and checks two things: the state a control holds
 * after a set, a drag or a click, and which listeners hear of it. Setters bring a number into
 * range before comparing it with the old one, so an event follows only a real change. Events reach
 * their targets through plain listeners or through an operation name looked up on a component.
 * UiProbe records the named calls, so the tests can compare what arrived and in what order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIInput.h"
#include "tests/engine/ui/UiProbe.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

using test::UiProbe;

// GoogleTest builds a new fixture object for each test, so no test sees objects or logs of another
// test's world.
struct ControlsTest : ::testing::Test {
  test::TestWorld tw;
};

TEST_F(ControlsTest, image_fill_amount_is_clamped_to_0_1_also_through_the_registry) {
  auto* img = GameObject::Create("bar")->AddComponent<Image>();
  const struct {
    float in, out;
  } cases[] = {{-0.5f, 0.0f},
               {0.0f, 0.0f},
               {0.3f, 0.3f},
               {1.0f, 1.0f},
               {1.7f, 1.0f},
               {std::numeric_limits<float>::quiet_NaN(), 0.0f},
               {std::numeric_limits<float>::infinity(), 1.0f}};
  // NaN compares false with every number, so a clamp made of plain comparisons could let it
  // through; it has to end as 0.
  for (const auto& c : cases) {
    img->SetFillAmount(c.in);
    EXPECT_FLOAT_EQ(img->fillAmount(), c.out) << "fill " << c.in;
  }
  const FieldInfo* f = img->GetType().FindField("fillAmount");
  ASSERT_NE(f, nullptr);
  // The registry's setter must pass through the same clamp: 3 is accepted, yet 1 is stored.
  ASSERT_TRUE(f->set(img, Value(3.0f)));
  EXPECT_EQ(std::get<float>(f->get(img)), 1.0f);
}

TEST_F(ControlsTest, canvas_group_alpha_stays_in_0_1_and_nested_groups_multiply) {
  auto* hud = GameObject::Create("hud");
  auto* outer = hud->AddComponent<CanvasGroup>();
  auto* panel = GameObject::Create("panel", hud->transform());
  auto* inner = panel->AddComponent<CanvasGroup>();
  // The inner group stays at 0.5, so the product follows the outer one: 0.4 gives 0.2, and 3 is
  // held at 1 and gives 0.5.
  inner->SetAlpha(0.5f);
  const struct {
    float in, out;
  } cases[] = {{-1.0f, 0.0f},
               {0.4f, 0.4f},
               {3.0f, 1.0f},
               {std::numeric_limits<float>::quiet_NaN(), 0.0f},
               {std::numeric_limits<float>::infinity(), 1.0f}};
  for (const auto& c : cases) {
    outer->SetAlpha(c.in);
    EXPECT_FLOAT_EQ(outer->alpha(), c.out) << "alpha " << c.in;
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(panel), c.out * 0.5f) << "alpha " << c.in;
  }
}

TEST_F(ControlsTest, slider_value_stays_in_range_and_reports_only_real_changes) {
  auto* go = GameObject::Create("slider");
  auto* s = go->AddComponent<Slider>();
  auto* probe = go->AddComponent<UiProbe>();
  // One binding goes by operation name, the other is a lambda; both must hear the same values in
  // the same order.
  s->onValueChanged.AddDynamic(probe, "TakeFloat");
  std::vector<float> heard;
  s->onValueChanged.AddListener([&](float v) { heard.push_back(v); });

  s->SetMinValue(-1.0f);
  s->SetMaxValue(2.0f);
  s->SetValue(0.5f);
  s->SetValue(0.5f);   // same value: no event
  s->SetValue(5.0f);   // clamped to 2
  s->SetValue(9.0f);   // still 2: no event
  s->SetValue(-7.0f);  // clamped to -1
  // Setting the range to -1..2 reported nothing, so the list starts with the first SetValue.
  EXPECT_EQ(heard, (std::vector<float>{0.5f, 2.0f, -1.0f}));
  EXPECT_EQ(probe->floats, heard);

  // Narrowing the range moves the value into it, and that is a change.
  s->SetMinValue(0.0f);
  EXPECT_EQ(s->value(), 0.0f);
  EXPECT_EQ(heard.back(), 0.0f);

  s->SetWholeNumbers(true);
  s->SetValue(1.4f);
  EXPECT_EQ(s->value(), 1.0f);
  s->SetValueWithoutNotify(2.0f);
  EXPECT_EQ(s->value(), 2.0f);
  // 1.4 was rounded to 1 and reported; the silent set to 2 was not, so the last value heard is
  // still 1.
  EXPECT_EQ(heard.back(), 1.0f);
}

TEST_F(ControlsTest, slider_handle_follows_the_finger_along_its_length) {
  struct Case {
    const char* name;
    float min, max, start;
    bool whole;
    std::vector<float> moves;  // finger steps along x, in pixels
    float want;
  } cases[] = {
      // 200 px over 0..1.
      {"a plain drag", 0, 1, 0.25f, false, {50, 50}, 0.75f},
      {"past the end and partway back: still past, still at the end",
       0,
       1,
       0.5f,
       false,
       {200, -50},
       1.0f},
      {"back from past the end", 0, 1, 0.5f, false, {200, -150}, 0.75f},
      // Small steps of a whole-number slider add up: 60 px over 0..10 is 3.
      {"slow drag of a whole-number slider", 0, 10, 0, true, std::vector<float>(12, 5.0f), 3.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* go = GameObject::Create("slider");
    go->AddComponent<RectTransform>()->SetSizeDelta({200, 20});
    auto* s = go->AddComponent<Slider>();
    s->SetMaxValue(c.max);
    s->SetMinValue(c.min);
    s->SetWholeNumbers(c.whole);
    // SetValue clamps to the range in force at that moment, so the range and the rounding are set
    // first.
    s->SetValue(c.start);
    ASSERT_TRUE(UIInput::PressObject(go));
    for (float dx : c.moves) ASSERT_TRUE(UIInput::Drag(go, {dx, 0}));
    // Lifts the finger before the next case presses another slider.
    UIInput::Release(go);
    EXPECT_FLOAT_EQ(s->value(), c.want);
  }
}

TEST_F(ControlsTest, button_clicks_only_when_active_enabled_and_interactable) {
  // Each row after the first turns off one condition, so a failure names the one that was ignored.
  struct Case {
    const char* name;
    bool interactable, active, enabled, groupInteractable;
    bool clicks;
  } cases[] = {
      {"all on", true, true, true, true, true},
      {"not interactable", false, true, true, true, false},
      {"object inactive", true, false, true, true, false},
      {"component disabled", true, true, false, true, false},
      {"canvas group not interactable", true, true, true, false, false},
  };
  for (const auto& c : cases) {
    auto* root = GameObject::Create("panel");
    auto* group = root->AddComponent<CanvasGroup>();
    // The group sits on the parent, so the button has to look up the hierarchy to obey it.
    group->interactable = c.groupInteractable;
    auto* go = GameObject::Create("btn", root->transform());
    auto* b = go->AddComponent<Button>();
    auto* probe = go->AddComponent<UiProbe>();
    b->onClick.AddPersistent(probe, "Hit");
    int listened = 0;
    b->onClick.AddListener([&] { ++listened; });
    b->interactable = c.interactable;
    b->SetEnabled(c.enabled);
    go->SetActive(c.active);

    EXPECT_EQ(b->Click(), c.clicks) << c.name;
    EXPECT_EQ(probe->calls.size(), c.clicks ? 1u : 0u) << c.name;
    EXPECT_EQ(listened, c.clicks ? 1 : 0) << c.name;
    // Through the registry, as a script would press it.
    EXPECT_EQ(std::get<bool>(CallOperation(b, "Click")), c.clicks) << c.name;
  }
}

TEST_F(ControlsTest, toggle_reports_its_new_state_only_on_a_change) {
  auto* go = GameObject::Create("toggle");
  auto* t = go->AddComponent<Toggle>();
  auto* probe = go->AddComponent<UiProbe>();
  t->onValueChanged.AddDynamic(probe, "TakeBool");
  t->SetIsOn(true);  // already on
  t->SetIsOn(false);
  t->SetIsOn(false);
  t->SetIsOnWithoutNotify(true);
  t->SetIsOn(false);
  // The second entry also proves that the silent switch to on took hold; otherwise the last
  // SetIsOn(false) would have been no change.
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"TakeBool false", "TakeBool false"}));
}

TEST_F(ControlsTest, event_binding_with_an_unknown_operation_logs_once_and_the_rest_still_run) {
  auto* go = GameObject::Create("btn");
  auto* b = go->AddComponent<Button>();
  auto* probe = go->AddComponent<UiProbe>();
  auto* gone = GameObject::Create("gone")->AddComponent<UiProbe>();
  b->onClick.AddPersistent(probe, "NoSuchOp");
  b->onClick.AddPersistent(gone, "Hit");
  b->onClick.AddPersistent(go, "TakeInt", Value(7));  // a scene object reaches its component
  b->onClick.AddPersistent(probe, "TakeInt", Value(std::string("not a number")));
  Destroy(gone->gameObject);
  // The frame lets the destroyed target go before the click, and the log is cleared so that only
  // the click's own errors count.
  tw.StepFrames(1);
  tw.logs().Clear();

  // The click counts as done even though some of its bindings fail.
  EXPECT_TRUE(b->Click());
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"TakeInt 7"}));
  EXPECT_EQ(tw.logs().ErrorCount(),
            2);  // the unknown name and the bad argument; the dead target is quiet
  EXPECT_EQ(tw.logs().Count("NoSuchOp"), 1);
}

}  // namespace
}  // namespace tv
