/*
 * Checks the two components that freeze the game while the device is offline. A test builds a gate
 * with a hidden panel, switches the simulated device on or off line, and steps time past the
 * gate's next check, because the gates poll at an interval and do not react at once. The results
 * show in two places: the panel's active state and the global time scale.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "game/monetisation/InternetChecker.h"
#include "game/monetisation/NoInternet.h"
#include "platform/device/OsBridge.h"
#include "platform/host/Host.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Gate {
  GameObject* root = nullptr;
  GameObject* panel = nullptr;
};

// A gate with its panel, the way its blueprint builds it.
template <class T>
Gate MakeGate() {
  // The panel is assigned while the scope is open. T can be any component with a noInternetPanel
  // field.
  World::ConstructionScope scope;
  Gate g;
  g.root = GameObject::Create("Gate");
  g.panel = GameObject::Create("NoInternetPanel");
  // As a child of the root, the panel goes away when a test destroys the root.
  g.panel->transform()->SetParent(g.root->transform());
  g.panel->SetActive(false);
  g.root->AddComponent<T>()->noInternetPanel = g.panel;
  return g;
}

struct ConnectivityGateTest : ::testing::Test {
  test::TestWorld tw;
  DesktopDevice& device() { return tw.host().device(); }
  void SetUp() override {
    // The time scale is global and a gate may have changed it, so each test starts again from
    // online, not exempt, and normal speed.
    device().SetOnline(true);
    device().offlineOk = false;
    Time::timeScale = 1;
  }
  void TearDown() override { device().offlineOk = false; }
};

struct AirplaneCase {
  const char* gate;
  // Lets the two instantiations of MakeGate sit in one table.
  std::function<Gate()> make;
  float interval;
};

TEST_F(ConnectivityGateTest, airplane_mode_freezes_within_the_interval_and_the_return_unfreezes) {
  const AirplaneCase cases[] = {{"NoInternet", MakeGate<NoInternet>, 1.0f},
                                {"InternetChecker", MakeGate<InternetChecker>, 3.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gate);
    device().SetOnline(true);
    Time::timeScale = 1;
    Gate g = c.make();
    tw.StepSeconds(c.interval + 0.05f, kDt);  // the first check: online
    EXPECT_FALSE(g.panel->activeSelf());
    device().SetOnline(false);
    // For the 1-second gate the clock goes from 1.05 to 1.55, still short of the check at about
    // 2.0; the next step reaches 2.10 and passes it. The 0.05 extra absorbs frame rounding.
    tw.StepSeconds(c.interval * 0.5f, kDt);
    EXPECT_EQ(Time::timeScale, 1.0f);  // not before the next check
    tw.StepSeconds(c.interval * 0.5f + 0.05f, kDt);
    EXPECT_TRUE(g.panel->activeSelf());
    EXPECT_EQ(Time::timeScale, 0.0f);
    // Real-time waits keep running at time scale 0.
    device().SetOnline(true);
    tw.StepSeconds(c.interval + 0.05f, kDt);
    EXPECT_FALSE(g.panel->activeSelf());
    EXPECT_EQ(Time::timeScale, 1.0f);
    // A gate left alive would go on writing the time scale during the next case.
    Destroy(g.root);
    tw.StepFrames(1);
  }
}

TEST_F(ConnectivityGateTest, each_gate_restores_its_own_time_scale_after_another_change) {
  struct Case {
    const char* what;
    std::function<Gate()> make;
    float interval;
    float startScale;  // when the gate starts
    float restored;    // what every online check sets
  };
  const Case cases[] = {
      {"NoInternet created at 0.5 keeps putting back 0.5", MakeGate<NoInternet>, 1.0f, 0.5f, 0.5f},
      {"InternetChecker ends a slow-motion moment", MakeGate<InternetChecker>, 3.0f, 1.0f, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Set before the gate is made and kept through its first frame, because NoInternet puts back
    // the scale it started under: 0.5 here, not 1.
    Time::timeScale = c.startScale;
    Gate g = c.make();
    tw.StepFrames(1);
    Time::timeScale = 0.1f;  // a slow-motion moment
    tw.StepSeconds(c.interval + 0.05f, kDt);
    EXPECT_FLOAT_EQ(Time::timeScale, c.restored);
    // Slowed a second time to show that every online check writes the scale, not just the first
    // one.
    Time::timeScale = 0.1f;
    tw.StepSeconds(c.interval, kDt);
    EXPECT_FLOAT_EQ(Time::timeScale, c.restored);
    Destroy(g.root);
    tw.StepFrames(1);
  }
}

TEST_F(ConnectivityGateTest, gates_survive_scene_loads_from_their_own_moment) {
  GameObject* a = GameObject::Create("NoInternetGate");
  a->AddComponent<NoInternet>();
  GameObject* b = GameObject::Create("InternetCheckerGate");
  b->AddComponent<InternetChecker>();
  // InternetChecker marks itself when made; NoInternet only when it first updates.
  Scene* persistent = &tw.world().persistentScene();
  EXPECT_EQ(b->scene(), persistent);
  EXPECT_NE(a->scene(), persistent);
  tw.StepFrames(1);
  EXPECT_EQ(a->scene(), persistent);
}

TEST_F(ConnectivityGateTest, the_wifi_button_asks_for_the_wifi_settings_and_the_panel_stays) {
  Gate g = MakeGate<NoInternet>();
  device().SetOnline(false);
  tw.StepSeconds(1.05f, kDt);
  ASSERT_TRUE(g.panel->activeSelf());
  // Emptied so that the single intent counted below can only come from the button.
  OsBridge::Get().Clear();
  g.root->GetComponent<NoInternet>()->OpenWifiSettings();
  ASSERT_EQ(OsBridge::Get().intents().size(), 1u);
  EXPECT_EQ(OsBridge::Get().intents()[0], "android.settings.WIFI_SETTINGS");
  // Back in the game the panel stays until a check sees the network.
  device().SetOnline(true);
  // The clock goes from 1.05 to 1.55, before the check at about 2.0, and then to 2.15, after it.
  tw.StepSeconds(0.5f, kDt);
  EXPECT_TRUE(g.panel->activeSelf());
  tw.StepSeconds(0.6f, kDt);
  EXPECT_FALSE(g.panel->activeSelf());
}

TEST_F(ConnectivityGateTest, offline_ok_keeps_the_game_running_and_says_what_it_would_do) {
  device().offlineOk = true;
  Gate g = MakeGate<NoInternet>();
  device().SetOnline(false);
  // Long enough for three checks at one-second intervals, yet the log line may appear once.
  tw.StepSeconds(3.1f, kDt);
  EXPECT_FALSE(g.panel->activeSelf());
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_EQ(tw.logs().Count("--offline-ok keeps it running"), 1);  // once per offline stretch
}

}  // namespace
}  // namespace tv
