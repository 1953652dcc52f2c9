/*
 * Drives the mode screen, the level grid and the sprite digit display by calling their handlers
 * directly, then reads back stored keys, the chosen scene name, analytics events and what is
 * switched on. A Make helper builds the objects inside one construction scope and hands back plain
 * pointers, which the test presses and inspects after stepping simulated time. The parts meet
 * through PlayerPrefs ("Mode", "timing", "unlockedlevel", "levelNo") and the static
 * LoadScene::SceneName, so what one step writes the next one reads. A world has to exist before a
 * helper runs, and keys that are read at start must be set before the first frame.
 */
#include <gtest/gtest.h>

#include "engine/io/PlayerPrefs.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/LoadScene.h"
#include "game/garage/DriftLevelSelection.h"
#include "game/garage/SpriteDigit.h"
#include "game/garage/TVSwitch.h"
#include "game/monetisation/AdManager.h"
#include "platform/ads/AdSimulator.h"
#include "platform/analytics/MemoryAnalyticsSink.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

// The pointers are borrowed from the world. The highlight list is in the order career, open world,
// drift, and the expected vectors in the tests rely on that order.
struct ModeScreen {
  TVSwitch* tv;
  AdManager* ads;
  GameObject* loading;
  GameObject* levels;
  std::vector<GameObject*> highlight;
};

ModeScreen MakeModeScreen() {
  // The scope stays open until the return, so TVSwitch gets its canvases and highlights while the
  // screen is still being built.
  World::ConstructionScope scope;
  ModeScreen m{};
  m.ads = GameObject::Create("AdManager")->AddComponent<AdManager>();
  m.loading = GameObject::Create("LoadingCanvas");
  m.loading->AddComponent<LoadScene>();
  // The canvas carries LoadScene, so it has to start switched off. The tests take its switching on
  // as the sign that a load has begun.
  m.loading->SetActive(false);
  m.levels = GameObject::Create("LevelSelection");
  m.levels->SetActive(false);
  GameObject* screen = GameObject::Create("ModeScreen");
  m.tv = screen->AddComponent<TVSwitch>();
  m.tv->LoadingCanvas = m.loading;
  m.tv->LevelSelecion = m.levels;
  m.tv->SetHighLight = true;
  for (const char* name : {"CareerHighlight", "OpenWorldHighlight", "DriftHighlight"}) {
    m.highlight.push_back(GameObject::Create(name, screen->transform()));
    m.tv->Highlight.emplace_back(m.highlight.back());
  }
  return m;
}

// Indexes three entries without a size check, so it needs a screen whose highlight list was filled
// by MakeModeScreen.
std::vector<bool> Highlights(const ModeScreen& m) {
  return {m.highlight[0]->activeSelf(), m.highlight[1]->activeSelf(), m.highlight[2]->activeSelf()};
}

// These tests load scenes by name without giving SceneManager a build list of their own, which is
// why installGame is on here and not in LevelSelectionTest.
struct ModeSelectionTest : ::testing::Test {
  test::TestWorld tw{test::TestWorldOptions{.installGame = true}};
};

TEST_F(ModeSelectionTest, racing_writes_its_mode_and_loads_three_seconds_later) {
  ModeScreen m = MakeModeScreen();
  tw.StepFrames(1);
  m.tv->RacingMode();
  EXPECT_EQ(PlayerPrefs::GetInt("Mode"), 5);
  EXPECT_EQ(PlayerPrefs::GetInt("timing"), 0);
  // Highlights are created switched on, and mode 5 has none of its own, so three false values mean
  // the press turned them off.
  EXPECT_EQ(Highlights(m), (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(tw.analytics().Count("Racing_Mode_Selected") > 0);
  EXPECT_TRUE(m.ads->mrecShown());

  // The two steps bracket the delay: at 2.9 s the canvas is still off, at 3.1 s it is on and the
  // scene name is set.
  tw.StepSeconds(2.9f);
  EXPECT_FALSE(m.loading->activeSelf());
  tw.StepSeconds(0.2f);
  EXPECT_TRUE(m.loading->activeSelf());
  EXPECT_EQ(LoadScene::SceneName, "Racing");
  tw.StepSeconds(1);  // the loading screen's frames
  ASSERT_NE(SceneManager::GetActiveScene(), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Racing");
}

// Drift and stunt both load "Stunt", so the scene name can't tell them apart. The stored mode (3
// or 4) and the drift highlight do.
TEST_F(ModeSelectionTest, each_mode_button_names_its_scene_and_highlight) {
  struct Case {
    void (TVSwitch::*button)();
    int mode;
    const char* scene;
    const char* event;
    std::vector<bool> highlight;
  };
  const Case cases[] = {
      {&TVSwitch::OpenWorldMode, 2, "OpenWorldNew", "OpenWord_Mode_Selected", {false, true, false}},
      {&TVSwitch::DriftMode, 3, "Stunt", "Drift_Mode_Selected", {false, false, true}},
      {&TVSwitch::StuntMode, 4, "Stunt", "Stunt_Mode_Selected", {false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // A row gets its own world so that it starts apart from the row before. That matters most for
    // the last two rows, which expect the same scene name.
    test::TestWorld w{test::TestWorldOptions{.installGame = true}};
    ModeScreen m = MakeModeScreen();
    // Seeded with 1 so that the 0 expected below has to be written by the button and can't be the
    // default of a missing key.
    PlayerPrefs::SetInt("timing", 1);
    w.StepFrames(1);
    (m.tv->*c.button)();
    EXPECT_EQ(PlayerPrefs::GetInt("Mode"), c.mode);
    EXPECT_EQ(PlayerPrefs::GetInt("timing"), 0);
    EXPECT_EQ(Highlights(m), c.highlight);
    EXPECT_TRUE(w.analytics().Count(c.event) > 0);
    w.StepSeconds(3.1f);
    EXPECT_EQ(LoadScene::SceneName, c.scene);
  }
}

// This mode sets "timing" to 1, which tells it apart from plain open world: both store mode 2 and
// light the same highlight.
TEST_F(ModeSelectionTest, the_timed_open_world_only_writes_its_keys) {
  ModeScreen m = MakeModeScreen();
  PlayerPrefs::SetInt("Mode", 5);
  tw.StepFrames(1);
  // levelPref and levelpref differ only in the case of one letter and are separate handlers: this
  // one prepares the timed open world, the other opens the career list.
  m.tv->levelPref();
  EXPECT_EQ(PlayerPrefs::GetInt("Mode"), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("timing"), 1);
  EXPECT_EQ(Highlights(m), (std::vector<bool>{false, true, false}));
  // Five seconds is well past the three-second delay of the other modes, so a canvas that is still
  // off means no load was queued.
  tw.StepSeconds(5);
  EXPECT_FALSE(m.loading->activeSelf());
  EXPECT_EQ(LoadScene::SceneName, "");
  EXPECT_EQ(tw.ads().interstitialRequests, 0);
}

// Career takes two presses. levelpref stores mode 1, shows the list and asks for one interstitial;
// the scene load waits for Play, which then has the same three-second delay as the other modes.
TEST_F(ModeSelectionTest, career_shows_the_level_list_and_play_loads_the_career_scene) {
  ModeScreen m = MakeModeScreen();
  tw.StepFrames(1);
  m.tv->levelpref();
  EXPECT_TRUE(m.levels->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt("Mode"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("timing"), 0);
  EXPECT_EQ(Highlights(m), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(tw.ads().interstitialRequests, 1);

  m.tv->Play();
  EXPECT_TRUE(tw.analytics().Count("Ls_Play_Pressed") > 0);
  tw.StepSeconds(2.9f);
  EXPECT_FALSE(m.loading->activeSelf());
  tw.StepSeconds(0.2f);
  EXPECT_EQ(LoadScene::SceneName, "MainGameScene");
  tw.StepSeconds(1);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "MainGameScene");
}

// Mode 9 matches no highlight case, so start must leave the three as they were instead of clearing
// them.
TEST_F(ModeSelectionTest, an_unknown_mode_leaves_the_highlights_and_mode_one_shows_the_list) {
  PlayerPrefs::SetInt("Mode", 9);
  ModeScreen m = MakeModeScreen();  // highlights as the scene left them: all on
  tw.StepFrames(1);
  EXPECT_EQ(Highlights(m), (std::vector<bool>{true, true, true}));

  // A delayed load while the career is chosen opens the level list instead of a scene.
  PlayerPrefs::SetInt("Mode", 1);
  // Calling the delayed step directly skips the wait. The branch depends on the mode stored at the
  // moment it fires, not on the button that was pressed.
  m.tv->DelayLoadScene();
  EXPECT_TRUE(m.levels->activeSelf());
  EXPECT_FALSE(m.loading->activeSelf());
}

TEST_F(ModeSelectionTest, logs_uses_its_argument_twice) {
  ModeScreen m = MakeModeScreen();
  m.tv->Logs("Drift");
  EXPECT_TRUE(tw.analytics().Count("ModeSelect_Drift_Mode_Drift") > 0);
}

TEST_F(ModeSelectionTest, without_an_ad_manager_the_modes_still_load) {
  ModeScreen m = MakeModeScreen();
  // The manager is destroyed before the first frame, so the screen runs without one. m.ads must
  // not be used after this line.
  Destroy(m.ads->gameObject);
  tw.StepFrames(1);
  m.tv->testDrive();
  // testDrive has no three-second wait: the canvas is on as soon as the call returns, with no time
  // stepped in between.
  EXPECT_TRUE(m.loading->activeSelf());
  EXPECT_EQ(LoadScene::SceneName, "OpenWorldNew");
  tw.StepSeconds(1);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "OpenWorldNew");
}

// The four lists run in parallel: entry i of each belongs to the button named "Level" plus i + 1.
// Handlers and stored keys use the zero-based i.
struct LevelGrid {
  DriftLevelSelection* sel;
  std::vector<GameObject*> buttons, locks, highlight, normal;
};

// Builds the grid fully closed, with buttons not interactable and locks on, so that an open level
// can only be the work of levelstats.
LevelGrid MakeGrid(int n = 10) {
  World::ConstructionScope scope;
  LevelGrid g{};
  GameObject* panel = GameObject::Create("LevelPanel");
  g.sel = panel->AddComponent<DriftLevelSelection>();
  for (int i = 0; i < n; ++i) {
    GameObject* b = GameObject::Create("Level" + std::to_string(i + 1), panel->transform());
    b->AddComponent<Button>()->interactable = false;
    g.buttons.push_back(b);
    g.sel->levels.emplace_back(b->GetComponent<Button>());
    // Puts the same child in the test's list and in the component's field, which keeps the two in
    // step by index. The field is taken by reference because the component itself must see the
    // additions.
    auto child = [&](const char* name, std::vector<GameObject*>& list,
                     std::vector<Ref<GameObject>>& field, bool on) {
      GameObject* c = GameObject::Create(name, b->transform());
      c->SetActive(on);
      list.push_back(c);
      field.emplace_back(c);
    };
    child("Lock", g.locks, g.sel->LockImage, true);
    // Despite the field names, levelcomplete holds the marker of the chosen level and
    // levelselected the marker of open levels that are not chosen.
    child("Highlight", g.highlight, g.sel->levelcomplete, false);
    child("Normal", g.normal, g.sel->levelselected, false);
  }
  return g;
}

struct LevelSelectionTest : ::testing::Test {
  test::TestWorld tw;
};

// With no "unlockedlevel" stored the highest open index is 0, so button 0 opens and is chosen
// while 1 to 9 keep their locks.
TEST_F(LevelSelectionTest, a_fresh_profile_opens_only_level_one) {
  LevelGrid g = MakeGrid();
  tw.StepFrames(1);
  g.sel->levelstats();
  EXPECT_FALSE(g.locks[0]->activeSelf());
  EXPECT_TRUE(g.buttons[0]->GetComponent<Button>()->interactable);
  EXPECT_TRUE(g.highlight[0]->activeSelf());
  EXPECT_FALSE(g.normal[0]->activeSelf());
  for (int i = 1; i < 10; ++i) {
    EXPECT_TRUE(g.locks[static_cast<size_t>(i)]->activeSelf());
    EXPECT_FALSE(g.buttons[static_cast<size_t>(i)]->GetComponent<Button>()->interactable);
  }
  // The default of -1 separates a stored 0 from a key that was not written.
  EXPECT_EQ(PlayerPrefs::GetInt("levelNo", -1), 0);

  g.sel->onLevelSelect(1);  // locked: ignored, no event
  EXPECT_EQ(PlayerPrefs::GetInt("levelNo"), 0);
  EXPECT_FALSE(tw.analytics().Count("LS_Level_Select_No1") > 0);
}

// The stored number is the highest open index, not a count: 3 opens indexes 0, 1, 2 and 3, and
// index 4 stays locked.
TEST_F(LevelSelectionTest, with_three_unlocked_a_tap_on_level_two_chooses_it) {
  PlayerPrefs::SetInt("unlockedlevel", 3);
  LevelGrid g = MakeGrid();
  tw.StepFrames(1);
  g.sel->levelstats();
  EXPECT_EQ(PlayerPrefs::GetInt("levelNo"), 3);  // opening chooses the highest unlocked
  for (int i = 0; i <= 3; ++i) EXPECT_FALSE(g.locks[static_cast<size_t>(i)]->activeSelf());
  EXPECT_TRUE(g.locks[4]->activeSelf());

  g.sel->onLevelSelect(2);
  EXPECT_EQ(PlayerPrefs::GetInt("levelNo"), 2);
  EXPECT_TRUE(g.highlight[2]->activeSelf());
  EXPECT_FALSE(g.normal[2]->activeSelf());
  // The open levels that were not tapped swap to the normal marker, including 3, which was the
  // chosen one until the tap.
  for (int i : {0, 1, 3}) {
    EXPECT_TRUE(g.normal[static_cast<size_t>(i)]->activeSelf());
    EXPECT_FALSE(g.highlight[static_cast<size_t>(i)]->activeSelf());
  }
  EXPECT_TRUE(tw.analytics().Count("LS_Level_Select_No2") > 0);
}

// The grid has ten buttons, so 25 is cut to the last index, 9. Without that cut the loop over the
// buttons and the stored choice would run past the lists.
TEST_F(LevelSelectionTest, an_unlocked_level_past_the_grid_opens_the_whole_grid) {
  PlayerPrefs::SetInt("unlockedlevel", 25);
  LevelGrid g = MakeGrid();
  tw.StepFrames(1);
  g.sel->levelstats();
  for (GameObject* lock : g.locks) EXPECT_FALSE(lock->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt("levelNo"), 9);
  EXPECT_TRUE(tw.logs().Contains("outside the level grid"));
}

struct Digits {
  SpriteDigit* digit;
  std::vector<Image*> slots;
};

// The root sits at x = 100, not 0, so a shift that forgets the starting position shows up. The
// slot width of 30 is what the component reads as its digit width.
Digits MakeDigits(SpriteDigitAlignment align, int slots = 4) {
  World::ConstructionScope scope;
  Digits d{};
  GameObject* root = GameObject::Create("Score");
  root->AddComponent<RectTransform>();
  root->transform()->SetLocalPosition({100, 0, 0});
  d.digit = root->AddComponent<SpriteDigit>();
  d.digit->Alignment = align;
  for (int i = 0; i < 10; ++i) d.digit->DigitSprites.push_back("Digits/" + std::to_string(i));
  for (int i = 0; i < slots; ++i) {
    GameObject* s = GameObject::Create("Slot" + std::to_string(i), root->transform());
    s->AddComponent<RectTransform>()->SetSizeDelta({30, 40});
    d.slots.push_back(s->AddComponent<Image>());
    d.digit->DigitImage.emplace_back(d.slots.back());
  }
  return d;
}

// What each slot shows: its digit, or '-' when hidden.
std::string Shown(const Digits& d) {
  std::string s;
  // "Digits/" is seven characters long, so substr(7) leaves just the digit. An enabled slot must
  // hold a sprite name at least that long, or substr throws.
  for (Image* img : d.slots) s += img->enabled() ? img->sprite.substr(7) : "-";
  return s;
}

TEST(SpriteDigitTest, numbers_line_up_by_alignment) {
  struct Case {
    SpriteDigitAlignment align;
    int number;
    bool hideIfZero;
    const char* shown;
  };
  // Four slots are filled. 12345 keeps its low four digits, a negative number hides every slot,
  // and CENTER fills from the left as LEFT does, because its centring comes from moving the whole
  // object.
  const Case cases[] = {
      {SpriteDigitAlignment::RIGHT, 407, true, "-407"},
      {SpriteDigitAlignment::LEFT, 407, true, "407-"},
      {SpriteDigitAlignment::CENTER, 407, true, "407-"},
      {SpriteDigitAlignment::LEFT, 0, true, "----"},
      {SpriteDigitAlignment::RIGHT, 0, false, "---0"},
      {SpriteDigitAlignment::LEFT, 12345, true, "2345"},
      {SpriteDigitAlignment::RIGHT, -3, true, "----"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    test::TestWorld tw;
    Digits d = MakeDigits(c.align);
    d.digit->HideIfZero = c.hideIfZero;
    d.digit->DisplayNumber(c.number);
    EXPECT_EQ(Shown(d), c.shown);
    EXPECT_TRUE(tw.logs().Contains("number " + std::to_string(c.number)));
  }
}

// The shift is half the empty slots times the digit width: (4 - 1) / 2 * 30 = 45. Going on to 1234
// leaves no empty slot and must return to 100, so the shift is counted from the starting position
// and doesn't add up over calls.
TEST(SpriteDigitTest, centred_digits_move_by_half_the_empty_slots) {
  test::TestWorld tw;
  Digits d = MakeDigits(SpriteDigitAlignment::CENTER);
  EXPECT_FLOAT_EQ(d.digit->digitSpriteWidth, 30.0f);
  d.digit->DisplayNumber(7);  // one of four slots: three empty, moved by 1.5 slots
  EXPECT_FLOAT_EQ(d.digit->transform->localPosition().x, 100.0f + 45.0f);
  d.digit->DisplayNumber(1234);
  EXPECT_FLOAT_EQ(d.digit->transform->localPosition().x, 100.0f);
}

}  // namespace
}  // namespace tv
