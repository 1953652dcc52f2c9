/*
 * Plays the menu's language choice from the first start to a later switch in the settings. Build
 * lays out a small menu and hands its objects to a LanguageManager, a LanguageRepresnter and a
 * CrossPromoManager, which meet through the stored profile and their own references. A stepped
 * frame starts them, and from there the tests either look at the outcome or press a language
 * button. The choice lives in PlayerInventory, so it is still there after the world restarts,
 * while the scene objects have to be built again.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/monetisation/CrossPromoManager.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/LanguageRepresnter.h"
#include "game/profile/PlayerInventory.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

// The menu as the scene lays it out: a popup, the menu root, two settings buttons, an English
// text of the menu and one of the scene's representer list, and the promotion popup.
struct Menu {
  GameObject *popup, *menu, *toArabic, *toEnglish, *menuEnglish, *sceneEnglish, *promoPopup;
  LanguageManager* lang;
  // Raised by the listener that a test adds to LanguageChanged, so it tells how often a choice was
  // announced.
  int changes = 0;
};

struct LanguageTest : ::testing::Test {
  test::TestWorld tw;
  PlayerInventory* inv = nullptr;
  void SetUp() override {
    World::ConstructionScope scope;
    inv = GameObject::Create("PlayerInventory")->AddComponent<PlayerInventory>();
  }
  Menu Build() {
    Menu m{};
    // Nothing wakes before the scope ends, so the components find their references already filled
    // in.
    World::ConstructionScope scope;
    auto obj = [](const char* n) { return GameObject::Create(n); };
    m.popup = obj("LanguagePopup");
    // Hidden from the start, so a popup seen later was opened by the manager and not by the
    // layout.
    m.popup->SetActive(false);
    m.menu = obj("MainMenu");
    m.toArabic = obj("SettingsArabicButton");
    m.toEnglish = obj("SettingsEnglishButton");
    m.menuEnglish = obj("PlayText_EN");
    m.sceneEnglish = obj("GarageText_EN");
    m.promoPopup = obj("CrossPromoPopup");
    m.promoPopup->SetActive(false);
    auto* rep = obj("LanguageRepresnter")->AddComponent<LanguageRepresnter>();
    // The representer gets one English object by hand and the manager another below, so a test can
    // tell whether a choice reached both lists.
    rep->EnglishTexts = {m.sceneEnglish};
    auto* promo = obj("CrossPromo")->AddComponent<CrossPromoManager>();
    promo->CrossPromoPopup = m.promoPopup;
    m.lang = obj("LanguageManager")->AddComponent<LanguageManager>();
    m.lang->LanguagePopup = m.popup;
    m.lang->MainMenuObject = m.menu;
    m.lang->SettingsArabicButton = m.toArabic;
    m.lang->SettingsEnglishButton = m.toEnglish;
    m.lang->EnglishTexts = {m.menuEnglish};
    return m;
  }
};

TEST_F(LanguageTest, the_popup_asks_only_on_the_first_menu_start_and_the_choice_is_kept) {
  struct Case {
    const char* what;
    int stored;  // -1: never chosen
    bool popup, menu, english;
  };
  // The unset case must stay first: the profile survives the restart at the end of the loop, so
  // once a later case has stored 0 or 1 the language counts as chosen.
  const Case cases[] = {
      {"never chosen: the popup asks, the menu waits", -1, true, false, false},
      {"a stored 0 is Arabic, no popup, the menu left as it was", 0, false, false, false},
      {"a stored 1 is English, no popup", 1, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.stored >= 0) inv->SetLanguage(c.stored);
    Menu m = Build();
    m.menu->SetActive(false);  // as the garage leaves it on a return from gameplay
    tw.StepFrames(1);
    EXPECT_EQ(m.popup->activeSelf(), c.popup);
    EXPECT_EQ(m.menu->activeSelf(), c.menu);
    // While the popup is still asking there is no choice to show, so the texts and buttons are
    // checked for the settled cases alone.
    if (!c.popup) {
      EXPECT_EQ(m.menuEnglish->activeSelf(), c.english);
      EXPECT_EQ(m.sceneEnglish->activeSelf(), c.english);
      // The settings offer the other language: with English on, the button to Arabic shows and the
      // button to English hides.
      EXPECT_EQ(m.toArabic->activeSelf(), c.english);
      EXPECT_EQ(m.toEnglish->activeSelf(), !c.english);
    }
    EXPECT_EQ(m.lang->firstSelection, c.popup);
    tw.Restart();  // the profile stays, the scene goes
    World::ConstructionScope scope;
    inv = GameObject::Create("PlayerInventory")->AddComponent<PlayerInventory>();
  }
}

TEST_F(LanguageTest, the_first_choice_shows_english_brings_the_menu_back_and_asks_promotion_once) {
  Menu m = Build();
  // Captures m by reference, so m has to outlive the calls that announce a change; both live until
  // the test ends.
  m.lang->LanguageChanged.AddListener([&] { ++m.changes; });
  tw.StepFrames(1);
  ASSERT_TRUE(m.popup->activeSelf());
  // The first choice does several things in one call: it stores the language, closes the popup,
  // shows the menu, switches both text lists and runs the promotion check.
  m.lang->PickLanguageButton(1);
  EXPECT_TRUE(inv->IsLanguageSelected());
  EXPECT_NE(inv->GetLanguageSelected(), 0);
  EXPECT_FALSE(m.popup->activeSelf());
  EXPECT_TRUE(m.menu->activeSelf());  // never an empty screen
  EXPECT_TRUE(m.menuEnglish->activeSelf());
  EXPECT_TRUE(m.sceneEnglish->activeSelf());
  EXPECT_TRUE(m.toArabic->activeSelf());
  EXPECT_FALSE(m.toEnglish->activeSelf());
  EXPECT_TRUE(m.promoPopup->activeSelf());
  // The count is kept in the profile. It is read again after the second choice, where a value of 2
  // would mean that the promotion had been asked twice.
  EXPECT_EQ(inv->GetIncPromoCount(), 1);
  EXPECT_EQ(m.changes, 1);
  // The settings switch back to Arabic: no second promotion check.
  m.promoPopup->SetActive(false);
  m.menu->SetActive(false);  // the settings screen opened from the garage, not the menu
  m.lang->PickLanguageButton(0);
  // A later choice leaves the menu as it is. Bringing it back here would draw it over the garage
  // from which the settings were opened.
  EXPECT_FALSE(m.menu->activeSelf());
  EXPECT_FALSE(m.menuEnglish->activeSelf());
  EXPECT_FALSE(m.sceneEnglish->activeSelf());
  EXPECT_FALSE(m.toArabic->activeSelf());
  EXPECT_TRUE(m.toEnglish->activeSelf());
  EXPECT_FALSE(m.promoPopup->activeSelf());
  EXPECT_EQ(inv->GetIncPromoCount(), 1);
  // The change is announced for a later choice too, unlike the promotion check.
  EXPECT_EQ(m.changes, 2);
}

TEST_F(LanguageTest, a_scene_representer_switches_its_own_texts) {
  GameObject* en = GameObject::Create("HudText_EN");
  auto* rep = GameObject::Create("LanguageRepresnter")->AddComponent<LanguageRepresnter>();
  rep->EnglishTexts = {en};
  // Index 2 shows that anything other than 0 counts as English; putting 0 in the middle makes the
  // text go off and come on again.
  for (int index : {1, 0, 2}) {
    inv->SetLanguage(index);
    rep->UpdateLanguage();
    EXPECT_EQ(en->activeSelf(), index != 0) << index;
  }
  // A second representer in the scene removes itself.
  GameObject* extra = GameObject::Create("Extra");
  extra->AddComponent<LanguageRepresnter>();
  // The extra representer's removal is given a frame to finish, after which the instance must
  // still be the first one.
  tw.StepFrames(1);
  EXPECT_EQ(LanguageRepresnter::instance.get(), rep);
}

}  // namespace
}  // namespace tv
