/*
 * Checks the privacy gate that stands before the rest of the game. Start registers a two-scene
 * build list whose first scene builds the panel and its manager, loads that scene and runs two
 * frames; the tests then press the manager's buttons and read which scene is active. The
 * PrivacyPolicy preference links one launch to the next: once the key exists, the same Start ends
 * in Preload instead of waiting on the panel.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/monetisation/PrivacyManager.h"
#include "platform/host/Host.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

struct PrivacyManagerTest : ::testing::Test {
  test::TestWorld tw;
  GameObject* panel = nullptr;
  PrivacyManager* privacy = nullptr;

  void Start() {
    SceneManager::SetBuildList(
        {{"Privacy",
          [this](Scene&) {
            World::ConstructionScope scope;
            panel = GameObject::Create("PrivacyPanel");
            panel->SetActive(false);
            privacy = GameObject::Create("Privacy")->AddComponent<PrivacyManager>();
            privacy->PrivacyPanel = panel;
            privacy->PolicyUrl = "https://tarvolo.example/privacy";
          }},
         {"Preload", [](Scene&) {}}});
    tw.LoadScene("Privacy");
    tw.StepFrames(2);
  }
  static std::string Active() {
    Scene* s = SceneManager::GetActiveScene();
    return s ? s->name() : "";
  }
};

TEST_F(PrivacyManagerTest, first_start_holds_on_the_panel_until_accepted_then_passes_straight_on) {
  Start();
  EXPECT_TRUE(panel->activeSelf());
  tw.StepSeconds(5);
  EXPECT_EQ(Active(), "Privacy");
  EXPECT_FALSE(PlayerPrefs::HasKey("PrivacyPolicy"));

  privacy->AcceptBtn();
  EXPECT_EQ(PlayerPrefs::GetInt("PrivacyPolicy"), 1);
  tw.StepFrames(1);
  EXPECT_EQ(Active(), "Preload");

  // Restart followed by Start models a second launch. Reaching Preload without AcceptBtn relies on
  // the stored preference outliving the restart.
  tw.Restart();
  Start();
  EXPECT_EQ(Active(), "Preload");
}

TEST_F(PrivacyManagerTest, a_stored_zero_also_counts_as_accepted) {
  // The presence of the key decides, not its value: 0 passes just as the 1 written by AcceptBtn
  // does.
  PlayerPrefs::SetInt("PrivacyPolicy", 0);
  Start();
  EXPECT_EQ(Active(), "Preload");
}

TEST_F(PrivacyManagerTest, policy_button_opens_the_page_and_terms_open_nothing) {
  Start();
  // Dropping earlier records lets the exact list comparison below cover these two presses alone.
  tw.host().device().ClearRecords();
  privacy->PrivacyPolicyBtn();
  privacy->TermsConditionsBtn();
  EXPECT_EQ(tw.host().device().openedUrls(),
            (std::vector<std::string>{"https://tarvolo.example/privacy"}));
  EXPECT_EQ(Active(), "Privacy");
}

}  // namespace
}  // namespace tv
