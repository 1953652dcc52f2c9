/*
 * Exercises the pause panel: which control scheme it highlights, how choosing a scheme reaches the
 * vehicle settings and the stored "cnt" value, and how the music and sound switches flip. Showing
 * the panel reads the stored value, and choosing a scheme writes it and refreshes the highlights.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "game/gameplay/MusicPlayers.h"
#include "game/gameplay/pausemenu.h"
#include "game/profile/PlayerInventory.h"
#include "platform/vehicle/VehicleSettings.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

struct PauseMenuTest : ::testing::Test {
  test::TestWorld tw;
  pausemenu* menu = nullptr;
  std::vector<GameObject*> highlights;
  PlayerInventory* profile = nullptr;
  AudioSource* music = nullptr;

  void SetUp() override {
    World::ConstructionScope scope;
    profile = GameObject::Create("PlayerInventory")->AddComponent<PlayerInventory>();
    GameObject* m = GameObject::Create("Music");
    music = m->AddComponent<AudioSource>();
    m->AddComponent<MusicPlayers>()->source = music;
    GameObject* panel = GameObject::Create("PauseMenu");
    // Starts hidden so that each test decides when the panel is shown, which is the moment the
    // highlights are refreshed.
    panel->SetActive(false);
    menu = panel->AddComponent<pausemenu>();
    for (int i = 0; i < 3; ++i) {
      highlights.push_back(GameObject::Create("H" + std::to_string(i), panel->transform()));
      menu->Btn_cnt.push_back(highlights.back());
    }
  }
  // One digit for each highlight in index order, so "010" means that only the second is on.
  std::string Shown() {
    std::string s;
    for (GameObject* h : highlights) s += h->activeSelf() ? "1" : "0";
    return s;
  }
};

TEST_F(PauseMenuTest, showing_the_panel_highlights_the_stored_scheme) {
  struct Case {
    int cnt;  // -1: missing
    const char* shown;
  };
  // A missing value behaves like 0. The value 5 matches no highlight and leaves them all as they
  // were, which is "111" because the loop switches them on first.
  for (Case c : {Case{-1, "100"}, Case{0, "100"}, Case{1, "010"}, Case{2, "001"}, Case{5, "111"}}) {
    SCOPED_TRACE(c.cnt);
    for (GameObject* h : highlights) h->SetActive(true);
    if (c.cnt < 0)
      PlayerPrefs::DeleteKey("cnt");
    else
      PlayerPrefs::SetInt("cnt", c.cnt);
    menu->gameObject->SetActive(true);
    EXPECT_EQ(Shown(), c.shown);
    menu->gameObject->SetActive(false);
  }
}

TEST_F(PauseMenuTest, choosing_a_scheme_sets_the_control_type_and_stores_it) {
  struct Case {
    int id;
    MobileController type;
    int cnt;
    const char* shown;
  };
  menu->gameObject->SetActive(true);
  // Starts from a type that none of the cases expects, so the first choice has to change it.
  VehicleSettings::Get().mobileController = MobileController::Joystick;
  // The cases share state and their order matters: the unknown id 3 is expected to leave the touch
  // screen and the 0 stored by the case before it.
  for (Case c :
       {Case{1, MobileController::SteeringWheel, 1, "010"},
        Case{2, MobileController::Gyro, 2, "001"}, Case{0, MobileController::TouchScreen, 0, "100"},
        Case{3, MobileController::TouchScreen, 0, "100"}}) {  // unknown: nothing changes
    SCOPED_TRACE(c.id);
    // Spoils the display on purpose. After id 0 or 3 it would read "101" if the call did not
    // refresh the highlights.
    highlights[2]->SetActive(true);
    CallOperation(menu, "SetContolles", Value(c.id));
    EXPECT_EQ(VehicleSettings::Get().mobileController, c.type);
    EXPECT_EQ(PlayerPrefs::GetInt("cnt", -1), c.cnt);
    EXPECT_EQ(Shown(), c.shown);  // refreshed every time
  }
}

TEST_F(PauseMenuTest, music_and_sound_switches_toggle_in_pairs) {
  tw.StepFrames(1);
  profile->SetMusicPrefs(1);
  menu->MusicButtonToggle();
  EXPECT_EQ(profile->GetMusicPrefs(), 0);
  EXPECT_TRUE(music->mute);
  menu->MusicButtonToggle();
  EXPECT_EQ(profile->GetMusicPrefs(), 1);
  EXPECT_FALSE(music->mute);

  // Sound is switched through the global listener's pause, while music is switched by muting its
  // own source. Toggling twice also leaves the listener running again.
  profile->SetSoundPrefs(1);
  menu->SoundsButtonToggle();
  EXPECT_EQ(profile->GetSoundsPrefs(), 0);
  EXPECT_TRUE(AudioListener::pause());
  menu->SoundsButtonToggle();
  EXPECT_EQ(profile->GetSoundsPrefs(), 1);
  EXPECT_FALSE(AudioListener::pause());

  // Any other stored value is left alone.
  profile->SetMusicPrefs(7);
  menu->MusicButtonToggle();
  EXPECT_EQ(profile->GetMusicPrefs(), 7);
  EXPECT_FALSE(music->mute);
}

}  // namespace
}  // namespace tv
