// The garage's reward screens in a real window: the daily calendar opens by itself on the first
// visit and its claim button takes a click; the menu's wheel button opens the prize wheel, whose
// coloured sectors and values are drawn and turn when the spin button is clicked.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "app/HeadlessRunner.h"
#include "app/window/GameView.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIInput.h"
#include "game/profile/PlayerInventory.h"
#include "game/rewards/FortuneWheel.h"
#include "game/rewards/RewardTimer.h"
#include "tests/app/window/WindowFixture.h"

namespace tv::test {
namespace {

struct Shot {
  int w = 0, h = 0;
  std::vector<uint8_t> px;  // RGB rows from the top
  const uint8_t* At(int x, int y) const { return &px[static_cast<size_t>((y * w + x) * 3)]; }
  template <class F>
  float Share(int x0, int y0, int x1, int y1, F&& f) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (f(At(x, y))) ++n;
    return static_cast<float>(n) / static_cast<float>(std::max(1, (x1 - x0) * (y1 - y0)));
  }
  int Changed(const Shot& o, int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint8_t *a = At(x, y), *b = o.At(x, y);
        if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60) ++n;
      }
    return n;
  }
};

// The wheel's red and yellow sectors.
bool Sector(const uint8_t* p) {
  return p[0] > 100 && p[2] < 80 && (p[1] < 70 || (p[1] > 90 && p[1] < p[0]));
}

class RewardScreensWindowTest : public WindowFixture {
 protected:
  RewardScreensWindowTest() : WindowFixture(true) {}
  Shot Picture() { return Grab<Shot>(); }
  // A mouse click in the middle of what the last frame drew for `go`.
  using WindowFixture::Click;
  void Click(GameObject* go) {
    Box b;
    ASSERT_TRUE(BoxOf(go, b)) << go->name() << " is not on screen";
    WindowFixture::Click(b);
  }
};

TEST_F(RewardScreensWindowTest, the_calendar_and_the_prize_wheel_are_drawn_and_take_clicks) {
  PlayerPrefs::SetInt("SpinAvail", 1);  // what the first launch writes
  ASSERT_TRUE(runner->LoadScene("Garage"));
  Seconds(1);
  // The first visit asks for the language over everything.
  GameObject* language = GameObject::Find("LanguageSelection");
  ASSERT_NE(language, nullptr);
  ASSERT_EQ(UIInput::Tap(language->transform()->Find("LanguagePopup/EnglishBtn")->gameObject),
            UIInput::TapResult::Clicked);
  if (GameObject* promo = GameObject::Find("CrossPromo"))
    if (Transform* close = promo->transform()->Find("CrossPromoPopup/CloseBtn"))
      UIInput::Tap(close->gameObject);
  Seconds(0.2);

  ASSERT_NE(GameObject::Find("DailyReward"), nullptr);
  Transform* daily = GameObject::Find("DailyReward")->transform();
  GameObject* calendar = daily->Find("Calendar")->gameObject;
  ASSERT_TRUE(calendar->activeSelf()) << "the first visit opens the calendar";
  Click(daily->Find("ProfilePanel/CloseBtn")->gameObject);
  ASSERT_FALSE(daily->Find("ProfilePanel")->gameObject->activeSelf());
  Keep("daily_calendar");
  const int cash = PlayerInventory::Instance->GetCash();
  Click(daily->Find("Calendar/Day1/Claim")->gameObject);
  EXPECT_EQ(PlayerInventory::Instance->GetCash(), cash + 250);
  GameObject* rewpanel = daily->Find("Rewpanel")->gameObject;
  ASSERT_TRUE(rewpanel->activeSelf());
  Box rew;
  ASSERT_TRUE(BoxOf(daily->Find("Rewpanel/RewText")->gameObject, rew));
  Keep("daily_reward_panel");
  Click(daily->Find("Rewpanel/NoThanksBtn")->gameObject);
  EXPECT_FALSE(rewpanel->activeSelf());
  Click(daily->Find("Calendar/CloseBtn")->gameObject);
  EXPECT_FALSE(calendar->activeSelf());

  // The reward buttons keep off the settings page and show with the car screen, behind PLAY.
  Transform* canvas = GameObject::Find("Canvas")->transform();
  Click(canvas->Find("MainMenu/SettingsBtn")->gameObject);
  Seconds(0.2);
  EXPECT_FALSE(daily->Find("SpinWheelBtn")->gameObject->activeInHierarchy());
  EXPECT_FALSE(
      GameObject::Find("BonusBtn")->transform()->Find("Face")->gameObject->activeInHierarchy());
  Keep("settings_page");
  Click(canvas->Find("Settings/CloseBtn")->gameObject);
  Seconds(0.2);
  Click(canvas->Find("MainMenu/PlayBtn")->gameObject);
  Seconds(0.2);
  ASSERT_TRUE(daily->Find("SpinWheelBtn")->gameObject->activeInHierarchy());
  Keep("car_screen");

  // The bonus button opens the stop-the-arrow panel; its close button shuts it.
  GameObject* bonus = GameObject::Find("BonusBtn");
  ASSERT_NE(bonus, nullptr);
  GameObject* arrowPanel = GameObject::Find("MenuMultiplierPanel");
  ASSERT_EQ(arrowPanel, nullptr);  // closed until asked for
  Click(bonus->transform()->Find("Face")->gameObject);
  arrowPanel = GameObject::Find("MenuMultiplierPanel");
  ASSERT_NE(arrowPanel, nullptr) << "the bonus button did not open the arrow panel";
  Seconds(0.1);
  Box row;
  EXPECT_TRUE(BoxOf(arrowPanel->transform()->Find("Row")->gameObject, row));
  Click(arrowPanel->transform()->Find("CloseBtn")->gameObject);
  EXPECT_FALSE(arrowPanel->activeSelf());

  // The menu's wheel button opens the wheel over the whole screen.
  Click(daily->Find("SpinWheelBtn")->gameObject);
  GameObject* wheel = daily->gameObject->GetComponent<RewardTimer>()->Fwheel.get();
  ASSERT_NE(wheel, nullptr);
  FortuneWheel* spinner = wheel->GetComponent<FortuneWheel>();
  ASSERT_TRUE(wheel->activeInHierarchy()) << "the wheel button did not open the wheel";
  Seconds(0.2);
  const Shot idle = Picture();
  Keep("prize_wheel");
  const int w = idle.w, h = idle.h;
  const Box middle{w / 2 - h / 4, h / 2 - h / 4, w / 2 + h / 4, h / 2 + h / 4};
  EXPECT_GT(idle.Share(middle.x0, middle.y0, middle.x1, middle.y1, Sector), 0.15f);
  // The sector values are drawn over the wheel, and the panel shows the player's cash.
  Box label;
  ASSERT_TRUE(BoxOf(wheel->transform()->Find("SectorLabels/Label0")->gameObject, label));
  EXPECT_GT(label.cx(), middle.x0);
  EXPECT_LT(label.cx(), middle.x1);
  EXPECT_EQ(wheel->transform()->Find("Coins")->gameObject->GetComponent<Text>()->text, "5,250");

  Click(wheel->transform()->Find("SpinBtn")->gameObject);
  EXPECT_TRUE(spinner->spinning) << "a click on SPIN did not turn the wheel";
  Seconds(0.3);
  const Shot turning = Picture();
  Keep("prize_wheel_turning");
  EXPECT_GT(turning.Changed(idle, middle.x0, middle.y0, middle.x1, middle.y1),
            (middle.x1 - middle.x0) * (middle.y1 - middle.y0) / 10);
  // With the free spin used the video badge shows. It hangs 6 units in from the spin button's
  // top-right corner (its pivot is that corner), and its words fill it rather than drifting off
  // with the pivot.
  Box spin, ad, adWords;
  ASSERT_TRUE(BoxOf(wheel->transform()->Find("SpinBtn")->gameObject, spin));
  ASSERT_TRUE(BoxOf(wheel->transform()->Find("SpinBtn/Ad")->gameObject, ad));
  ASSERT_TRUE(BoxOf(wheel->transform()->Find("SpinBtn/Ad/Label/EN")->gameObject, adWords));
  const float unit = (spin.y1 - spin.y0) / 60.0f;
  EXPECT_NEAR(ad.x1, spin.x1 - 6 * unit, 2);
  EXPECT_NEAR(ad.y0, spin.y0 + 6 * unit, 2);
  EXPECT_NEAR(ad.x1 - ad.x0, 48 * unit, 2);
  for (auto [got, want] : {std::pair{adWords.x0, ad.x0},
                           {adWords.y0, ad.y0},
                           {adWords.x1, ad.x1},
                           {adWords.y1, ad.y1}})
    EXPECT_NEAR(got, want, 1) << "the badge's words are off the badge";
}

}  // namespace
}  // namespace tv::test
