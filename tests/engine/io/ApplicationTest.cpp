/*
 * Tests how Application handles addresses, network state, pause and quit. The first fixture swaps
 * in a fake device that records opened addresses and uses a data folder of its own, so saved
 * preferences can be checked on disk. The later tests run a component in a test world to check the
 * order of notifications and saving. PlayerPrefs::Reset() stands for a restart: values read after
 * it must have been saved.
 */
#include "engine/io/Application.h"

#include <gtest/gtest.h>

#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "tests/engine/io/IoFixtures.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

// Stands in for the platform: it records the addresses passed to it and reports whatever network
// state the test has set.
class FakeDevice : public DeviceServices {
 public:
  void OpenURL(const std::string& url) override { opened.push_back(url); }
  NetworkReachability Reachability() override { return reach; }
  std::vector<std::string> opened;
  NetworkReachability reach = NetworkReachability::NotReachable;
};

class ApplicationTest : public testing::TempDataFolder {
 protected:
  // The base class sets up the data folder first, and TearDown() undoes the steps in reverse.
  void SetUp() override {
    TempDataFolder::SetUp();
    Application::SetDevice(&device);
  }
  void TearDown() override {
    // Application holds a pointer to a member of this fixture, so it has to let go before the
    // fixture is destroyed.
    Application::SetDevice(nullptr);
    RunStaticResets(StaticScope::World);
    TempDataFolder::TearDown();
  }
  FakeDevice device;
};

TEST_F(ApplicationTest, open_url_passes_only_web_and_store_addresses) {
  // The scheme is matched without regard to case and must be one of a few kinds. A web address
  // also needs a host, so three slashes in a row are refused, as are blanks, line breaks and
  // anything ahead of the scheme.
  const std::pair<const char*, bool> cases[] = {
      {"https://play.example.com/store/apps/details?id=com.x", true},
      {"http://example.com", true},
      {"HTTPS://example.com/a%20b", true},
      {"market://details?id=com.x", true},
      {"mailto:someone@example.com", true},
      {"", false},
      {"example.com", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https:///etc/passwd", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--option", false},
      {"-https://example.com", false},
      {"intent://x#Intent;end", false},
  };
  testing::LogCapture log;
  for (auto& [url, ok] : cases) {
    device.opened.clear();
    log.Clear();
    Application::OpenURL(url);
    EXPECT_EQ(device.opened.size(), ok ? 1u : 0u) << url;
    // A refusal logs exactly one error, and an accepted address logs none.
    EXPECT_EQ(log.errors.size(), ok ? 0u : 1u) << url;
  }
}

TEST_F(ApplicationTest, refused_address_is_logged_without_line_breaks) {
  testing::LogCapture log;
  Application::OpenURL("ftp://x\nFAKE LOG LINE");
  ASSERT_EQ(log.errors.size(), 1u);
  // The refused text contains a line break; copied as it is, it could make one log entry look like
  // two.
  EXPECT_EQ(log.errors[0].find('\n'), std::string::npos);
}

TEST_F(ApplicationTest, without_a_device_urls_are_logged_and_the_network_is_up) {
  Application::SetDevice(nullptr);
  testing::LogCapture log;
  Application::OpenURL("https://example.com");
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("https://example.com"), std::string::npos);
  // With no device set, the network counts as reachable over the local network, not as down.
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(ApplicationTest, reachability_comes_from_the_device) {
  device.reach = NetworkReachability::ReachableViaCarrierDataNetwork;
  EXPECT_EQ(Application::internetReachability(),
            NetworkReachability::ReachableViaCarrierDataNetwork);
  device.reach = NetworkReachability::NotReachable;
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
}

TEST_F(ApplicationTest, pause_saves_changed_preferences) {
  PlayerPrefs::SetInt("cash", 7);
  Application::NotifyPause(true);
  PlayerPrefs::Reset();
  // The value was never saved explicitly, so finding it after the reset shows that the pause wrote
  // it.
  EXPECT_EQ(PlayerPrefs::GetInt("cash"), 7);
}

TEST_F(ApplicationTest, quit_saves_once_and_resets_with_the_world) {
  EXPECT_FALSE(Application::isQuitting());
  PlayerPrefs::SetInt("cash", 9);
  Application::Quit();  // outside a frame: at once
  EXPECT_TRUE(Application::isQuitting());
  EXPECT_TRUE(std::filesystem::exists(dir / "prefs.json"));

  // Removing the file makes a second save visible, and the changed value below gives such a save
  // something to write.
  std::filesystem::remove(dir / "prefs.json");
  PlayerPrefs::SetInt("cash", 10);
  Application::NotifyQuit();  // already delivered: nothing more
  EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json"));

  // The quitting flag belongs to the world's static state, so the next world does not start out
  // already quitting.
  RunStaticResets(StaticScope::World);
  EXPECT_FALSE(Application::isQuitting());
}

TEST_F(ApplicationTest, persistent_data_path_is_the_data_folder) {
  EXPECT_EQ(Application::persistentDataPath(), dir.string());
}

class AppProbe : public MonoBehaviour {
  TV_CLASS(AppProbe, MonoBehaviour)
 public:
  static void Reflect(Reflector<AppProbe>&) {}
  bool quitInUpdate = false;
  int quits = 0;
  // Holds -1 until the first LateUpdate, then the number of quit calls heard by that point. The
  // marker keeps later frames from overwriting the first sample.
  int quitsBeforeLateUpdate = -1;
  std::vector<bool> pauses;
  void Update() override {
    if (quitInUpdate) Application::Quit();
  }
  void LateUpdate() override {
    if (quitsBeforeLateUpdate < 0) quitsBeforeLateUpdate = quits;
  }
  void OnApplicationQuit() override { ++quits; }
  void OnApplicationPause(bool p) override {
    pauses.push_back(p);
    // Stores a value during the notification itself, so it survives only if saving comes after the
    // components have been told.
    PlayerPrefs::SetInt("pausedAt", static_cast<int>(pauses.size()));
  }
};

TEST(ApplicationWorldTest, quit_asked_for_in_update_is_heard_once_at_the_end_of_that_frame) {
  test::TestWorld tw;
  auto* probe = GameObject::Create("probe")->AddComponent<AppProbe>();
  probe->quitInUpdate = true;
  tw.StepFrames(1);
  EXPECT_TRUE(Application::isQuitting());
  EXPECT_EQ(probe->quitsBeforeLateUpdate, 0);  // nobody heard it mid-frame
  EXPECT_EQ(probe->quits, 1);
  // quitInUpdate is still set, so Quit() is called again in both frames; the count must stay at 1.
  tw.StepFrames(2);
  EXPECT_EQ(probe->quits, 1);
}

TEST(ApplicationWorldTest, pause_reaches_components_then_saves_what_they_stored) {
  test::TestWorld tw;
  auto* probe = GameObject::Create("probe")->AddComponent<AppProbe>();
  tw.StepFrames(1);
  Application::NotifyPause(true);
  Application::NotifyPause(false);
  EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));
  PlayerPrefs::Reset();  // as if the app were killed while in the background
  // The value 2 was stored when the app resumed, so that notification has to save as well; 1 would
  // mean that just the pause did.
  EXPECT_EQ(PlayerPrefs::GetInt("pausedAt"), 2);
}

}  // namespace
}  // namespace tv
