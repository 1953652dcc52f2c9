/*
 * Checks how an English object laid over an Arabic text hides that text, and how the language
 * choice switches such pairs across a scene. The fixture keeps one world and one profile, and Make
 * builds the panel, Arabic label and English overlay as a nested chain. The first tests toggle the
 * English object by hand. The later ones store a language in the inventory, let LanguageRepresnter
 * or LanguageManager start in a stepped frame, and read the result on both texts. The stored
 * language has to be set before that frame, because starting is what applies it.
 */
#include "game/presentation/EnglishOverlay.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/LanguageRepresnter.h"
#include "game/profile/PlayerInventory.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

// A panel with a label laid out in Arabic and its English object over it, as the screens have.
struct Label {
  // Nested in this order: the Arabic object is a child of the panel and the English object a child
  // of the Arabic one, so hiding or destroying an outer object takes the inner ones with it.
  GameObject *panel, *arabic, *english;
  Text *arText, *enText;
};

struct EnglishOverlayTest : ::testing::Test {
  test::TestWorld tw;
  PlayerInventory* inv = nullptr;
  void SetUp() override {
    World::ConstructionScope scope;
    inv = GameObject::Create("PlayerInventory")->AddComponent<PlayerInventory>();
  }
  Label Make(const char* name, bool panelShown) {
    // The scope holds back waking until the hierarchy, texts and overlay are all in place.
    World::ConstructionScope scope;
    Label l{};
    l.panel = GameObject::Create(std::string(name) + "Panel");
    l.panel->SetActive(panelShown);
    l.arabic = GameObject::Create("Label");
    l.arabic->transform()->SetParent(l.panel->transform(), false);
    l.arText = l.arabic->AddComponent<Text>();
    l.arText->text = "العب";
    l.arText->fontSize = 31;
    l.arText->alignment = TextAnchor::MiddleRight;
    l.arText->color = Color(1, 0.5f, 0, 1);
    l.english = GameObject::Create("EN");
    l.english->transform()->SetParent(l.arabic->transform(), false);
    // Hidden before the overlay is added, so a pair starts out showing Arabic until a test or a
    // language component turns the English object on.
    l.english->SetActive(false);
    l.enText = l.english->AddComponent<Text>();
    l.enText->text = "PLAY";
    l.english->AddComponent<EnglishOverlay>();
    return l;
  }
};

TEST_F(EnglishOverlayTest, the_arabic_text_draws_only_while_its_english_object_is_hidden) {
  Label l = Make("Menu", true);
  tw.StepFrames(1);
  EXPECT_TRUE(l.arText->enabled());
  l.english->SetActive(true);
  // No frame is stepped between the switch and this check: the Arabic text has to go off within
  // SetActive itself, or both texts would be drawn over each other for a frame.
  EXPECT_FALSE(l.arText->enabled());
  EXPECT_TRUE(l.arabic->activeInHierarchy());  // the Arabic object stays: only its text hides
  // The English text wears the Arabic one's look; its words are its own.
  EXPECT_EQ(l.enText->fontSize, 31);
  EXPECT_EQ(l.enText->alignment, TextAnchor::MiddleRight);
  EXPECT_FLOAT_EQ(l.enText->color.g, 0.5f);
  EXPECT_EQ(l.enText->text, "PLAY");
  // Closing and reopening the panel keeps the pair right.
  l.panel->SetActive(false);
  // The English object stays active in itself while its panel is closed, so reopening has to cover
  // the Arabic text again with no new call on the English object.
  l.panel->SetActive(true);
  EXPECT_FALSE(l.arText->enabled());
  l.english->SetActive(false);
  EXPECT_TRUE(l.arText->enabled());
  // Gone with its scene, the covered text is no trouble.
  l.english->SetActive(true);
  // The English object is a child of this one and goes with it, so the overlay is torn down
  // together with the text it covers. The stepped frame lets the destruction run.
  GameObject::Destroy(l.arabic);
  tw.StepFrames(1);
}

TEST_F(EnglishOverlayTest, a_named_text_is_covered_instead_of_the_parent) {
  Label l = Make("Hud", true);
  GameObject* other = GameObject::Create("Other");
  Text* otherText = other->AddComponent<Text>();
  // Set while the English object is still hidden, so the first activation already finds the named
  // text and leaves the parent's text drawing.
  l.english->GetComponent<EnglishOverlay>()->ArabicText = otherText;
  l.english->SetActive(true);
  EXPECT_FALSE(otherText->enabled());
  EXPECT_TRUE(l.arText->enabled());
}

TEST_F(EnglishOverlayTest,
       every_scene_english_object_switches_with_the_language_hidden_panels_too) {
  struct Case {
    const char* what;
    int stored;  // -1: never chosen
    bool english;
  };
  // The unset case has to come first. The loop body stores a language when it flips, and the
  // profile outlives Restart, so a later iteration could no longer start without a choice.
  const Case cases[] = {{"never chosen", -1, false}, {"Arabic", 0, false}, {"English", 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.stored >= 0) inv->SetLanguage(c.stored);
    // One label lies in an open panel and one in a closed panel, so the search for English objects
    // is also tried on objects that are not active in the hierarchy.
    Label shown = Make("Hud", true), closed = Make("Pause", false);
    LanguageRepresnter* rep;
    {
      World::ConstructionScope scope;
      rep = GameObject::Create("LanguageRepresnter")->AddComponent<LanguageRepresnter>();
      rep->EnglishTexts = {shown.english};  // listed by hand as well: listed once
    }
    tw.StepFrames(1);
    // Two labels exist and one was also listed by hand. A size of 3 would mean a duplicate, a size
    // of 1 that the closed panel was missed.
    EXPECT_EQ(rep->EnglishTexts.size(), 2u);
    EXPECT_EQ(shown.english->activeSelf(), c.english);
    EXPECT_EQ(closed.english->activeSelf(), c.english);
    EXPECT_EQ(shown.arText->enabled(), !c.english);
    // The closed label's Arabic text is judged after its panel opens, since that is when its
    // overlay comes to life and can cover it.
    closed.panel->SetActive(true);
    EXPECT_EQ(closed.arText->enabled(), !c.english);
    // And back the other way.
    inv->SetLanguage(c.english ? 0 : 1);
    // Storing the language does not by itself switch the objects in this test; UpdateLanguage
    // reads the stored value and applies it.
    rep->UpdateLanguage();
    EXPECT_EQ(shown.arText->enabled(), c.english);
    EXPECT_EQ(closed.arText->enabled(), c.english);
    EXPECT_EQ(shown.english->activeSelf(), !c.english);
    // The labels, the representer and the old inventory belong to the world that ends here, so inv
    // must be made anew before the next case uses it.
    tw.Restart();
    World::ConstructionScope scope;
    inv = GameObject::Create("PlayerInventory")->AddComponent<PlayerInventory>();
  }
}

TEST_F(EnglishOverlayTest, the_menu_manager_gathers_the_english_objects_of_its_scene) {
  inv->SetLanguage(1);
  // The panel stays closed until the end, so both the start and the button have to reach an
  // English object that is out of sight.
  Label l = Make("Settings", false);
  LanguageManager* lang;
  {
    World::ConstructionScope scope;
    lang = GameObject::Create("LanguageManager")->AddComponent<LanguageManager>();
  }
  tw.StepFrames(1);
  EXPECT_TRUE(l.english->activeSelf());
  lang->PickLanguageButton(0);
  EXPECT_FALSE(l.english->activeSelf());
  l.panel->SetActive(true);
  EXPECT_TRUE(l.arText->enabled());
}

TEST_F(EnglishOverlayTest, words_written_by_code_reach_both_languages_of_a_text) {
  Label l = Make("Wheel", true);
  // The call gets the Arabic text alone; the English words have to find their way to the overlay
  // lying under it.
  EnglishOverlay::Write(l.arText, "اللفات المتبقية: 1", "Remaining Spins :1");
  EXPECT_EQ(l.arText->text, "اللفات المتبقية: 1");
  EXPECT_EQ(l.enText->text, "Remaining Spins :1");
  // A text laid out in English alone keeps the English words; no text, nothing happens.
  GameObject* plain = GameObject::Create("Plain");
  Text* t = plain->AddComponent<Text>();
  EnglishOverlay::Write(t, "تم الاستلام", "COLLECTED");
  EXPECT_EQ(t->text, "COLLECTED");
  // A null text is accepted, so a caller may pass a reference that the scene left empty.
  EnglishOverlay::Write(nullptr, "a", "b");
}

TEST_F(EnglishOverlayTest, a_scene_added_over_one_with_a_representer_joins_its_list) {
  inv->SetLanguage(1);
  Label start = Make("Logo", true);
  LanguageRepresnter* first;
  {
    World::ConstructionScope scope;
    first = GameObject::Create("LanguageRepresnter")->AddComponent<LanguageRepresnter>();
  }
  tw.StepFrames(1);
  // Stops here if the first scene is not in English yet, because the joining checks below would
  // then prove nothing.
  ASSERT_TRUE(start.english->activeSelf());
  // The added scene: its own label and representer, which gives way to the first.
  Label added = Make("Loading", true);
  {
    World::ConstructionScope scope;
    GameObject::Create("LanguageRepresnter")->AddComponent<LanguageRepresnter>();
  }
  tw.StepFrames(1);
  EXPECT_EQ(LanguageRepresnter::instance.get(), first);
  EXPECT_TRUE(added.english->activeSelf());
  EXPECT_FALSE(added.arText->enabled());
  // The second half proves that the added label is really on the first representer's list: one
  // update there must turn both scenes back to Arabic.
  inv->SetLanguage(0);
  first->UpdateLanguage();
  EXPECT_FALSE(added.english->activeSelf());
  EXPECT_FALSE(start.english->activeSelf());
}

}  // namespace
}  // namespace tv
