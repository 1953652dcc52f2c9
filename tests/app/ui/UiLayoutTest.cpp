#include "app/ui/UiLayout.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/qa/QaTargets.h"
#include "engine/core/GameObject.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIInput.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

GameObject* At(const std::string& path) {
  qa::LookupProblem p;
  return qa::OwnerObject(qa::FindTarget("path:" + path, p));
}

bool Under(const GameObject* go, const GameObject* root) {
  for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    if (t->gameObject == root) return true;
  return false;
}

struct Screen {
  const char* what;
  std::vector<const char*> taps;   // from the main menu, as a player goes there
  std::vector<const char*> roots;  // what is on screen then
  // Nothing else is drawn over any of its controls: a finger at the middle of each hits it.
  bool onTop = false;
  // The reward buttons (own canvases over every screen) show on this one.
  bool rewards = false;
};

// Drawn over the garage from canvases of their own; on screen only with the car screen.
const char* const kRewardButtons[] = {"DailyReward/DailyRewardBtn", "DailyReward/SpinWheelBtn",
                                      "BonusBtn"};

// Where a finger presses a control: a bare button (no picture of its own) takes the touch on its
// target picture only.
const GameObject* FaceOf(const GameObject* go) {
  const auto* sel = go->GetComponent<Selectable>();
  if (go->GetComponent<Graphic>() || !sel->targetGraphic) return go;
  return sel->targetGraphic->gameObject;
}

// Every screen of the garage, reached by taps from the main menu. At the smallest window the game
// opens (1280 x 720) each control of it must lie whole on the screen and no two may overlap, or
// the player cannot see or press one of them.
const Screen kGarageScreens[] = {
    {"first visit: the day's reward and the profile",
     {},
     {"DailyReward/Calendar", "DailyReward/ProfilePanel"},
     true},
    {"main menu", {}, {"Canvas/MainMenu", "FreeCashCanvas"}},
    {"settings, audio page",
     {"Canvas/MainMenu/SettingsBtn"},
     {"Canvas/Settings", "FreeCashCanvas"}},
    {"settings, graphics page",
     {"Canvas/MainMenu/SettingsBtn", "Canvas/Settings/GraphicsTab"},
     {"Canvas/Settings", "FreeCashCanvas"}},
    {"garage with an owned car",
     {"Canvas/MainMenu/PlayBtn"},
     {"Canvas/BaseUI", "FreeCashCanvas"},
     false,
     true},
    {"garage with a car for sale",
     {"Canvas/MainMenu/PlayBtn", "Canvas/BaseUI/RightArrow"},
     {"Canvas/BaseUI", "FreeCashCanvas"},
     false,
     true},
    {"tuning",
     {"Canvas/MainMenu/PlayBtn", "Canvas/BaseUI/Customize/TuneBtn"},
     {"Canvas/TuningMenu", "FreeCashCanvas"}},
    {"rims",
     {"Canvas/MainMenu/PlayBtn", "Canvas/BaseUI/Customize/RimsBtn"},
     {"Canvas/RimsMenu", "FreeCashCanvas"}},
    {"paint",
     {"Canvas/MainMenu/PlayBtn", "Canvas/BaseUI/Customize/PaintBtn"},
     {"Canvas/ColorPicker", "FreeCashCanvas"}},
    {"mode screen",
     {"Canvas/MainMenu/PlayBtn", "Canvas/BaseUI/PlayBtn"},
     {"Canvas/ModeScreen", "FreeCashCanvas"}},
    {"timed drive offer",
     {"Canvas/MainMenu/PlayBtn", "Canvas/BaseUI/PlayBtn", "Canvas/ModeScreen/TimedBtn"},
     {"Canvas/ModeScreen/TimedPanel", "FreeCashCanvas"}},
    {"career levels",
     {"Canvas/MainMenu/PlayBtn", "Canvas/BaseUI/PlayBtn", "Canvas/ModeScreen/CareerBtn"},
     {"Canvas/LevelSelection", "FreeCashCanvas"}},
};

TEST(UiLayoutTest, every_garage_screen_shows_each_of_its_controls_whole_and_apart_at_1280x720) {
  constexpr float kW = 1280, kH = 720, kSlack = 0.5f;
  for (const Screen& s : kGarageScreens) {
    SCOPED_TRACE(s.what);
    test::TestWorld tw({.installGame = true});
    PlayerPrefs::SetInt("PrivacyPolicy", 1);
    // From the start, as the game runs: the privacy screen passes on through the intro.
    tw.LoadScene("Privacy");
    for (int i = 0; i < 40 && !At("LanguageSelection/LanguagePopup"); ++i) tw.StepSeconds(0.5f);
    tw.StepSeconds(0.5f);
    // The first visit asks for the language and then shows the promotion.
    ASSERT_EQ(UIInput::Tap(At("LanguageSelection/LanguagePopup/EnglishBtn")),
              UIInput::TapResult::Clicked);
    ASSERT_EQ(UIInput::Tap(At("CrossPromo/CrossPromoPopup/CloseBtn")), UIInput::TapResult::Clicked);
    // Past the first visit's calendar, as a player closes it before going on.
    if (!s.onTop)
      ASSERT_EQ(UIInput::Tap(At("DailyReward/Calendar/CloseBtn")), UIInput::TapResult::Clicked);
    for (const char* tap : s.taps) {
      ASSERT_EQ(UIInput::Tap(At(tap)), UIInput::TapResult::Clicked) << tap;
      tw.StepSeconds(4);  // the camera moves to the TV before the mode screen shows
    }
    UiLayout layout;
    layout.Build(tw.world(), static_cast<int>(kW), static_cast<int>(kH));
    std::vector<const UiItem*> controls;
    auto addControls = [&](const GameObject* root) {
      for (const UiItem& it : layout.items()) {
        if (!Under(it.go, root) || !it.go->GetComponent<Selectable>()) continue;
        const GameObject* face = FaceOf(it.go);
        if (!UIInput::IsTouchable(it.go) || !UIInput::IsTouchable(face)) continue;
        for (const UiItem& f : layout.items())
          if (f.go == face) controls.push_back(&f);
      }
    };
    for (const char* r : s.roots) {
      GameObject* root = At(r);
      ASSERT_TRUE(root && root->activeInHierarchy()) << r;
      addControls(root);
    }
    for (const char* r : kRewardButtons) {
      GameObject* root = At(r);
      ASSERT_TRUE(root) << r;
      const size_t before = controls.size();
      addControls(root);
      EXPECT_EQ(controls.size() > before, s.rewards) << r;
    }
    EXPECT_FALSE(controls.empty());
    std::ostringstream problems;
    for (size_t i = 0; i < controls.size(); ++i) {
      const UiBox& b = controls[i]->box;
      if (b.x0 < -kSlack || b.y0 < -kSlack || b.x1 > kW + kSlack || b.y1 > kH + kSlack)
        problems << controls[i]->go->name() << " off screen; ";
      for (size_t j = i + 1; j < controls.size(); ++j) {
        const UiItem* o = controls[j];
        if (Under(o->go, controls[i]->go) || Under(controls[i]->go, o->go)) continue;
        const UiBox in = b.Intersect(o->box);
        if (in.x1 - in.x0 > 1 && in.y1 - in.y0 > 1)
          problems << controls[i]->go->name() << " over " << o->go->name() << "; ";
      }
      if (s.onTop) {
        const GameObject* hit = layout.HitTest({(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2});
        if (!Under(hit, controls[i]->go))
          problems << controls[i]->go->name() << " under " << (hit ? hit->name() : "nothing")
                   << "; ";
      }
    }
    EXPECT_EQ(problems.str(), "");
  }
}

// The panels that end or hold a career run open over the drive buttons: a finger on any of their
// buttons presses that button, never a pedal drawn above it.
TEST(UiLayoutTest, the_career_pause_result_and_fail_panels_take_the_finger_over_the_drive_panel) {
  const char* kPanels[] = {"GameplayUI/Canvas/PauseMenu", "GameplayUI/Canvas/ResultScreen",
                           "CareerFail/Canvas/FailPanel"};
  for (const char* panel : kPanels) {
    SCOPED_TRACE(panel);
    test::TestWorld tw({.installGame = true});
    PlayerPrefs::SetInt("Mode", 1);
    PlayerPrefs::SetInt("levelNo", 0);
    tw.LoadScene("MainGameScene");
    tw.StepSeconds(3);  // past the start-of-level sweep: the drive panel is live
    ASSERT_TRUE(At("DrivingHud/DrivePanel/Gas") &&
                At("DrivingHud/DrivePanel/Gas")->activeInHierarchy());
    GameObject* root = At(panel);
    ASSERT_TRUE(root);
    root->SetActive(true);
    UiLayout layout;
    layout.Build(tw.world(), 1280, 720);
    int buttons = 0;
    std::ostringstream covered;
    for (const UiItem& it : layout.items()) {
      if (!Under(it.go, root) || !it.go->GetComponent<Selectable>()) continue;
      ++buttons;
      // Points across the whole button, a little inside its edge.
      GameObject* other = nullptr;
      for (int gx = 0; gx < 5 && !other; ++gx)
        for (int gy = 0; gy < 3 && !other; ++gy) {
          const Vector2 p(it.box.x0 + 3 + (it.box.x1 - it.box.x0 - 6) * gx / 4.0f,
                          it.box.y0 + 3 + (it.box.y1 - it.box.y0 - 6) * gy / 2.0f);
          GameObject* hit = layout.HitTest(p);
          if (!Under(hit, it.go)) other = hit ? hit : root;
        }
      if (other) covered << it.go->name() << " under " << other->name() << "; ";
    }
    EXPECT_GT(buttons, 1);
    EXPECT_EQ(covered.str(), "");
  }
}

}  // namespace
}  // namespace tv
