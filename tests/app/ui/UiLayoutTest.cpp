#include "app/ui/UiLayout.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/qa/QaTargets.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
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

// Each control under `roots` must lie whole on a `w` x `h` screen and clear of every other one,
// or the player cannot see or press one of them; `onTop`: nothing else is drawn over any of them
// either. Returns what is wrong, empty when nothing is.
std::string ControlProblems(World& world, const std::vector<const char*>& roots, int w, int h,
                            bool onTop = false) {
  constexpr float kSlack = 0.5f;
  UiLayout layout;
  layout.Build(world, w, h);
  std::vector<const UiItem*> controls;
  std::ostringstream problems;
  for (const char* r : roots) {
    GameObject* root = At(r);
    if (!root || !root->activeInHierarchy()) {
      problems << r << " not shown; ";
      continue;
    }
    for (const UiItem& it : layout.items()) {
      if (!Under(it.go, root) || !it.go->GetComponent<Selectable>()) continue;
      const GameObject* face = FaceOf(it.go);
      if (!UIInput::IsTouchable(it.go) || !UIInput::IsTouchable(face)) continue;
      for (const UiItem& f : layout.items())
        if (f.go == face) controls.push_back(&f);
    }
  }
  if (controls.empty()) problems << "no controls; ";
  for (size_t i = 0; i < controls.size(); ++i) {
    const UiBox& b = controls[i]->box;
    if (b.x0 < -kSlack || b.y0 < -kSlack || b.x1 > w + kSlack || b.y1 > h + kSlack)
      problems << controls[i]->go->name() << " off screen; ";
    for (size_t j = i + 1; j < controls.size(); ++j) {
      const UiItem* o = controls[j];
      if (Under(o->go, controls[i]->go) || Under(controls[i]->go, o->go)) continue;
      const UiBox in = b.Intersect(o->box);
      if (in.x1 - in.x0 > 1 && in.y1 - in.y0 > 1)
        problems << controls[i]->go->name() << " over " << o->go->name() << "; ";
    }
    if (onTop) {
      const GameObject* hit = layout.HitTest({(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2});
      if (!Under(hit, controls[i]->go))
        problems << controls[i]->go->name() << " under " << (hit ? hit->name() : "nothing") << "; ";
    }
  }
  return problems.str();
}

// Each text under `roots` that has words must have a box of its own, whole on the screen: a text
// without one is drawn from a point and runs off wherever its first letter lands.
std::string TextProblems(World& world, const std::vector<const char*>& roots, int w, int h) {
  constexpr float kSlack = 0.5f;
  UiLayout layout;
  layout.Build(world, w, h);
  std::ostringstream problems;
  for (const char* r : roots)
    for (const UiItem& it : layout.items()) {
      const Text* t = it.go->GetComponent<Text>();
      if (!Under(it.go, At(r)) || !t || !t->enabled() || t->text.empty()) continue;
      const UiBox& b = it.box;
      if (b.Empty())
        problems << it.go->transform()->parent()->gameObject->name() << "/" << it.go->name()
                 << " has no box; ";
      else if (b.x0 < -kSlack || b.y0 < -kSlack || b.x1 > w + kSlack || b.y1 > h + kSlack)
        problems << it.go->name() << " off screen; ";
    }
  return problems.str();
}

TEST(UiLayoutTest, every_garage_screen_shows_each_of_its_controls_whole_and_apart_at_1280x720) {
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
    if (!s.onTop) {
      ASSERT_EQ(UIInput::Tap(At("DailyReward/Calendar/CloseBtn")), UIInput::TapResult::Clicked);
    }
    for (const char* tap : s.taps) {
      ASSERT_EQ(UIInput::Tap(At(tap)), UIInput::TapResult::Clicked) << tap;
      tw.StepSeconds(4);  // the camera moves to the TV before the mode screen shows
    }
    // The reward buttons draw over every screen from canvases of their own: they must show
    // exactly where they belong, and there keep clear of the screen's own controls.
    std::vector<const char*> roots = s.roots;
    for (const char* r : kRewardButtons) {
      GameObject* button = At(r);
      ASSERT_TRUE(button) << r;
      const bool shown = UIInput::IsTouchable(button) && UIInput::IsTouchable(FaceOf(button));
      EXPECT_EQ(shown, s.rewards) << r;
      if (shown) roots.push_back(r);
    }
    EXPECT_EQ(ControlProblems(tw.world(), roots, 1280, 720, s.onTop), "");
  }
}

struct GameplayScreen {
  const char* what;
  const char* scene;
  int mode;                        // the "Mode" the garage starts the scene with
  bool atTheWheel;                 // the player walks to the car and gets in first
  std::vector<const char*> shown;  // panels the game opens on its own (damage, empty tank, ...)
  std::vector<const char*> roots;  // what is on screen then
  std::vector<const char*> clear;  // read-outs that must leave every control free
};

// The gameplay panels, with each of the modal panels on its own over the drive.
const GameplayScreen kGameplayScreens[] = {
    {"career driving hud",
     "MainGameScene",
     1,
     false,
     {"FreeCashCountDown/AdsLoad"},
     {"GameplayUI/Canvas/HUD", "DrivingHud", "FreeCashCountDown"},
     {"FreeCashCountDown/SpinTime", "FreeCashCountDown/AdsLoad"}},
    {"driving hud with the pick-up and nitro offers",
     "MainGameScene",
     1,
     false,
     {"DrivingHud/Pickups/fuelBtn"},
     {"GameplayUI/Canvas/HUD", "DrivingHud", "FreeCashCountDown"},
     {}},
    {"repair panel",
     "MainGameScene",
     1,
     false,
     {"DrivingHud/Health/RepairPanel"},
     {"DrivingHud/Health/RepairPanel"},
     {}},
    {"fail panel",
     "MainGameScene",
     1,
     false,
     {"DrivingHud/Health/FailPanel"},
     {"DrivingHud/Health/FailPanel"},
     {}},
    {"out of fuel panel",
     "MainGameScene",
     1,
     false,
     {"DrivingHud/Pickups/FuelReFillPanel"},
     {"DrivingHud/Pickups/FuelReFillPanel"},
     {}},
    {"pause menu",
     "MainGameScene",
     1,
     false,
     {"GameplayUI/Canvas/PauseMenu"},
     {"GameplayUI/Canvas/PauseMenu"},
     {}},
    {"result screen",
     "MainGameScene",
     1,
     false,
     {"GameplayUI/Canvas/ResultScreen"},
     {"GameplayUI/Canvas/ResultScreen"},
     {}},
    {"on foot in the open world",
     "OpenWorldNew",
     2,
     false,
     {"Canvas/TpsCanvas/EnterCarButton"},
     {"Canvas/TpsCanvas", "GameplayUI/Canvas/HUD", "FreeCashCountDown"},
     {}},
    {"on foot in the stunt park",
     "Stunt",
     4,
     false,
     {"TpsCanvas/EnterCar"},
     {"TpsCanvas", "GameplayUI/Canvas/HUD", "FreeCashCountDown"},
     {}},
    {"drift driving hud",
     "Stunt",
     3,
     true,
     {},
     {"GameplayUI/Canvas/HUD", "DrivingHud", "FreeCashCountDown"},
     {}},
    {"stunt driving hud",
     "Stunt",
     4,
     true,
     {},
     {"GameplayUI/Canvas/HUD", "DrivingHud", "FreeCashCountDown"},
     {}},
    {"racing driving hud with the lap panel",
     "Racing",
     5,
     true,
     {"LapHud/LapPanel"},
     {"GameplayUI/Canvas/HUD", "DrivingHud", "FreeCashCountDown"},
     {"LapHud/LapPanel"}},
};

TEST(UiLayoutTest, every_gameplay_panel_shows_each_of_its_controls_whole_and_apart_at_1280x720) {
  for (const GameplayScreen& s : kGameplayScreens) {
    SCOPED_TRACE(s.what);
    test::TestWorld tw({.installGame = true});
    PlayerPrefs::SetInt("Mode", s.mode);
    PlayerPrefs::SetInt("levelNo", 0);
    tw.LoadScene(s.scene);
    tw.StepSeconds(4);  // past the start-of-level sweep and the fade-in
    if (s.atTheWheel) {
      // Beside the car the get-in button shows.
      const Transform* car = At("CarPos")->transform();
      At("TpsCharacter")->transform()->SetPositionAndRotation(car->position(), car->rotation());
      tw.StepSeconds(1);
      ASSERT_EQ(UIInput::Tap(At("TpsCanvas/EnterCar")), UIInput::TapResult::Clicked);
      tw.StepSeconds(1.5f);
      ASSERT_TRUE(At("DrivingHud/DrivePanel/Gas")->activeInHierarchy());
    }
    for (const char* p : s.shown) {
      GameObject* go = At(p);
      ASSERT_TRUE(go) << p;
      go->SetActive(true);
    }
    EXPECT_EQ(ControlProblems(tw.world(), s.roots, 1280, 720), "");
    EXPECT_EQ(TextProblems(tw.world(), s.roots, 1280, 720), "");
    UiLayout layout;
    layout.Build(tw.world(), 1280, 720);
    std::ostringstream covered;
    for (const char* c : s.clear)
      for (const UiItem& panel : layout.items())
        if (panel.go == At(c))
          for (const UiItem& it : layout.items()) {
            if (!it.go->GetComponent<Selectable>() || !UIInput::IsTouchable(it.go)) continue;
            const UiBox in = panel.box.Intersect(it.box);
            if (in.x1 - in.x0 > 1 && in.y1 - in.y0 > 1)
              covered << c << " over " << it.go->name() << "; ";
          }
    EXPECT_EQ(covered.str(), "");
  }
}

// The panels that end or hold a career run (pause, result, failure, a wrecked car, an empty tank)
// open over the drive buttons: a finger on any of their buttons presses that button, never a pedal
// drawn above it.
TEST(UiLayoutTest, the_career_pause_result_and_fail_panels_take_the_finger_over_the_drive_panel) {
  const char* kPanels[] = {"GameplayUI/Canvas/PauseMenu", "GameplayUI/Canvas/ResultScreen",
                           "CareerFail/Canvas/FailPanel", "DrivingHud/Health/RepairPanel",
                           "DrivingHud/Health/FailPanel", "DrivingHud/Pickups/FuelReFillPanel"};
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
