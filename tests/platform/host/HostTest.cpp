/*
 * Checks that process-wide state returns to its start value when its scope ends: world state at
 * EndWorld, host state when the Host is destroyed. Rows pairs a change to each piece of state with
 * a check that it is back, and the first test runs these pairs around both ends, then holds the
 * row names against StaticResetKeys. The other tests run two hosts in turn, restart a game inside
 * one host, and put an ad answer and a quit into one frame. A test has one Host alive at a time,
 * since the state under test is shared.
 */
#include "game/monetisation/AdManager.h"
#include "platform/ads/AttributionTracker.h"
#include "platform/ads/MediationSdk.h"
#include "platform/ads/SecondNetworkSdk.h"
#include "platform/host/Host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/io/Application.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Debug.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/QualitySettings.h"
#include "engine/io/Random.h"
#include "engine/io/SystemInfo.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/AssetCatalog.h"
#include "engine/scene/AssetTypes.h"
#include "engine/time/Time.h"
#include "engine/ui/UIInput.h"
#include "game/gameplay/LoadScene.h"
#include "platform/ads/AdSimulator.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/Attribution.h"
#include "platform/analytics/MemoryAnalyticsSink.h"
#include "platform/device/OsBridge.h"
#include "platform/securestore/SecureStore.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {
namespace fs = std::filesystem;

// Gives the table a component whose Awake goes through ClaimInstance, so that the slot it fills
// can be checked after the world ends.
class SoleProbe : public MonoBehaviour {
  TV_CLASS(SoleProbe, MonoBehaviour)
 public:
  static void Reflect(Reflector<SoleProbe>&) {}
  static inline Ref<SoleProbe> Instance;
  void Awake() override { ClaimInstance(Instance, this); }
};

// The fixed seed matters: the two-hosts test compares the first random draw of two separate runs.
HostOptions Options(const fs::path& dir) {
  HostOptions o;
  o.dataDir = dir;
  o.seed = 7;
  o.analyticsFile = false;
  return o;
}

// One row per entry of the reset list: how a world or a host leaves it changed, and whether it
// is back at its start value.
struct Row {
  // Must match the name in StaticResetKeys letter for letter, because the coverage check compares
  // the strings.
  std::string key;
  // Decides when clean has to hold: after EndWorld for World, after the Host's destructor for
  // Host.
  StaticScope scope;
  std::function<void()> dirty;
  // Has to return false right after dirty and true once the scope has ended, so it must also work
  // with no world or host running.
  std::function<bool()> clean;
};

// The lambdas capture the paths by value because the returned rows outlive this call. Nothing is
// touched until a row's function is called, so the table can be built before a host exists.
std::vector<Row> Rows(const fs::path& dir, const fs::path& sprites) {
  return {
      {"Input", StaticScope::World, [] { Input::SetTouchSupported(false); },
       [] { return Input::touchSupported(); }},
      {"UIInput::fingers", StaticScope::World,
       [] { UIInput::PressObject(GameObject::Create("button"), 7); },
       [] { return !UIInput::Release(nullptr, 7); }},
      {"AudioListener", StaticScope::World, [] { AudioListener::SetVolume(0.25f); },
       [] { return AudioListener::volume() == 1.0f; }},
      {"LayerMask::names", StaticScope::World, [] { LayerMask::SetLayerName(20, "Kerbs"); },
       [] { return LayerMask::NameToLayer("Kerbs") == -1; }},
      {"Application::quit", StaticScope::World, [] { Application::Quit(); },
       [] { return !Application::isQuitting(); }},
      {"QualitySettings::level", StaticScope::World, [] { QualitySettings::SetQualityLevel(5); },
       [] { return QualitySettings::GetQualityLevel() == QualitySettings::kDefaultLevel; }},
      {"SystemInfo::memory", StaticScope::World, [] { SystemInfo::SetSystemMemorySize(123); },
       [] { return SystemInfo::systemMemorySize() != 123; }},
      {"SecureStore::Default", StaticScope::World, [] { SecureStore::Default().SetInt("k", 1); },
       [] {
         // Closed: the next use opens the store of the folder set now.
         const fs::path other = DataFolder::Path() / "elsewhere";
         const fs::path keep = DataFolder::Path();
         // A store still open from before keeps its old folder as parent and the comparison fails;
         // one opened now lies directly in "elsewhere". The folder is put back before returning,
         // as later rows use it too.
         DataFolder::Set(other);
         const bool reopened = SecureStore::Default().path().parent_path() == other;
         DataFolder::Set(keep);
         return reopened;
       }},
      {"CarController::activePlayer", StaticScope::World,
       [] {
         GameObject* car = GameObject::Create("car");
         car->SetTag("Player");
         car->AddComponent<CarController>();
         // The result is dropped: the call is here so that the lookup has run once while the
         // tagged car exists.
         CarController::ActivePlayerVehicle();
       },
       [] { return World::TryCurrent() == nullptr || !CarController::ActivePlayerVehicle(); }},
      {"VehicleSettings", StaticScope::World, [] { VehicleSettings::Get().gyroSensitivity = 9; },
       [] { return VehicleSettings::Get().gyroSensitivity == VehicleSettings{}.gyroSensitivity; }},
      {"PlayerPrefs", StaticScope::World, [] { PlayerPrefs::SetInt("coins", 5); },
       [] {
         // Forgotten in memory: looked up in a folder without preferences, the key is not there.
         const fs::path keep = DataFolder::Path();
         // In the usual folder the key could be found again in saved preferences, which would look
         // the same as memory that was never cleared.
         DataFolder::Set(keep / "no-prefs");
         const bool forgotten = !PlayerPrefs::HasKey("coins");
         DataFolder::Set(keep);
         return forgotten;
       }},
      {"AssetCatalog::sprites", StaticScope::World,
       [sprites] {
         // Registers the types, then loads the folder whose sprites.json lists ui/wheel. The check
         // asks Known first, so Exists is not called for a type that is no longer registered.
         RegisterResourceAssetTypes();
         LoadAssetFolder(sprites);
       },
       [] { return !AssetTypes::Known("Sprite") || !AssetTypes::Exists("Sprite", "ui/wheel"); }},
      {"LoadScene::SceneName", StaticScope::World, [] { LoadScene::SetSceneName("Garage"); },
       [] { return LoadScene::SceneName.empty(); }},
      {"MediationSdk", StaticScope::World,
       [] { MediationSdk::Get().Load(MediationSdk::Format::Rewarded, "r"); },
       [] { return MediationSdk::Get().loadRequests(MediationSdk::Format::Rewarded) == 0; }},
      {"SecondNetworkSdk", StaticScope::World,
       [] { SecondNetworkSdk::Get().CreateView("u", SecondNetworkSdk::Size::Banner, 0); },
       [] { return !SecondNetworkSdk::Get().exists(1); }},
      {"AttributionTracker", StaticScope::World,
       [] { AttributionTracker::TrackAdImpression(AdImpressionRecord{}); },
       [] { return AttributionTracker::tracked().empty(); }},
      {"AdManager::statics", StaticScope::World, [] { AdManager::NotifyReward = [] {}; },
       [] { return !AdManager::NotifyReward; }},
      {"SoleProbe::instance", StaticScope::World,
       [] { GameObject::Create("sole")->AddComponent<SoleProbe>(); },
       [] { return SoleProbe::Instance.handle() == ObjectHandle{}; }},
      {"Application::device", StaticScope::Host, [] {},  // the host plugs it in
       [] { return Application::device() == nullptr; }},
      {"DataFolder::playerLog", StaticScope::Host, [] { Debug::Log("written while open"); },
       [dir] {
         // Closed: a line logged now does not reach the file.
         std::error_code ec;
         // The error_code overload reports a missing file through ec instead of throwing, so this
         // check can run whether or not the log exists.
         const auto before = fs::file_size(dir / "player.log", ec);
         Debug::Log("a line for the file");
         return fs::file_size(dir / "player.log", ec) == before;
       }},
      {"AdSimulator", StaticScope::Host,
       [] { AdSimulator::Get().settings.rewarded = RewardedOutcome::Fail; },
       [] { return AdSimulator::Get().settings.rewarded == RewardedOutcome::Complete; }},
      {"Analytics::state", StaticScope::Host,
       [] {
         // Logged while collection is still on; the test later expects a count of exactly 1 to
         // survive the end of the world.
         Analytics::LogEvent("level_start");
         Analytics::SetAnalyticsCollectionEnabled(false);
       },
       [] {
         // Both halves must be reset: a remaining event or a switch still off is enough to make
         // this false.
         return Analytics::memory().Count("level_start") == 0 && Analytics::collectionEnabled();
       }},
      {"Attribution::state", StaticScope::Host, [] { Attribution::PreInit("0123456789abcdef"); },
       [] { return Attribution::preInitKeys().empty(); }},
      {"OsBridge", StaticScope::Host, [] { OsBridge::Get().CallStatic("Bridge", "hello"); },
       [] { return OsBridge::Get().staticCalls().empty(); }},
  };
}

// The fixture's members outlive the hosts, which are locals of the test bodies, so the data folder
// and the log capture are still there while a host shuts down.
struct HostTest : ::testing::Test {
  test::TempDir dir;
  test::LogCapture logs;
  fs::path sprites;
  void SetUp() override {
    Debug::SetStderr(false);
    sprites = dir.path() / "assets";
    fs::create_directories(sprites);
    // The unnamed stream closes at the end of this statement, so the whole file is on disk before
    // a row loads it.
    std::ofstream(sprites / "sprites.json") << R"({"sprites": ["ui/wheel"]})";
  }
  // The stderr switch is process-wide and would otherwise stay off for tests that run later.
  void TearDown() override { Debug::SetStderr(true); }
};

TEST_F(HostTest, every_registered_piece_of_state_is_back_at_its_start_when_its_scope_ends) {
  const auto rows = Rows(dir.path(), sprites);
  {
    Host host(Options(dir.path()));
    host.StartWorld();
    // Everything is changed before anything is checked, so a row whose change undoes another row's
    // is noticed.
    for (const Row& r : rows) r.dirty();
    for (const Row& r : rows) EXPECT_FALSE(r.clean()) << r.key << " did not change";
    host.EndWorld();
    for (const Row& r : rows) {
      if (r.scope == StaticScope::World) {
        EXPECT_TRUE(r.clean()) << r.key << " kept its value";
      }
    }
    // The outside world outlives a game restart.
    EXPECT_EQ(AdSimulator::Get().settings.rewarded, RewardedOutcome::Fail);
    EXPECT_EQ(Analytics::memory().Count("level_start"), 1);
    // A second world is left running, so the closing brace tests a host that is destroyed without
    // EndWorld being called first.
    host.StartWorld();
  }
  for (const Row& r : rows) {
    if (r.scope == StaticScope::Host) {
      EXPECT_TRUE(r.clean()) << r.key << " kept its value";
    }
  }

  // Every entry of the list has a row here, so a new one cannot go untested.
  for (StaticScope scope : {StaticScope::World, StaticScope::Host}) {
    // Keys are collected per scope: a row filed under the wrong scope does not cover its key.
    std::set<std::string> covered;
    for (const Row& r : rows)
      if (r.scope == scope) covered.insert(r.key);
    for (const std::string& key : StaticResetKeys(scope)) {
      const bool instanceSlot = key.ends_with("::instance");  // ClaimInstance's, one row above
      EXPECT_TRUE(covered.count(key) || instanceSlot) << key << " has no row in this table";
    }
  }
}

TEST_F(HostTest, two_hosts_one_after_the_other_leave_nothing_behind) {
  test::TempDir second;
  int firstRandom = 0;
  {
    Host host(Options(dir.path()));
    host.StartWorld();
    // Has to be the first draw after StartWorld, as it is compared with the first draw of the
    // second host.
    firstRandom = Random::Range(0, 1000000);
    Time::timeScale = 0.25f;
    host.manualClock().Advance(1.0);
    host.world().Frame();
    GameObject::Create("left over");
    AdSimulator::Get().settings.bannerFill = false;
    Analytics::LogEvent("first_host");
  }
  // These checks stand between the two hosts, so a clean value can only come from the first one's
  // end and not from the second one's start.
  EXPECT_EQ(World::TryCurrent(), nullptr);
  EXPECT_EQ(Host::Current(), nullptr);
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_EQ(Time::frameCount, 0);
  EXPECT_TRUE(AdSimulator::Get().settings.bannerFill);
  EXPECT_EQ(Analytics::memory().Count("first_host"), 0);
  EXPECT_EQ(Application::device(), nullptr);

  // A new folder keeps files written by the first host out of this run.
  Host host(Options(second.path()));
  World& w = host.StartWorld();
  EXPECT_EQ(Random::Range(0, 1000000), firstRandom);  // the same seed gives the same run
  EXPECT_EQ(DataFolder::Path(), second.path());
  int objects = 0;
  w.ForEachObject(true, [&](GameObject*) { return ++objects, true; });
  EXPECT_EQ(objects, 0);
  EXPECT_EQ(logs.ErrorCount(), 0);
}

TEST_F(HostTest, a_restart_sends_quit_and_gives_a_fresh_world_with_the_game_installed_again) {
  int installs = 0;
  HostOptions o = Options(dir.path());
  o.install = [&] { ++installs; };
  Host host(o);
  // Not followed or compared after Restart, since the world it points to has ended by then.
  World* first = &host.StartWorld();
  GameObject::Create("old");
  PlayerPrefs::SetInt("kept", 3);
  World& second = host.Restart();
  // One install from StartWorld and one from Restart.
  EXPECT_EQ(installs, 2);
  EXPECT_EQ(World::TryCurrent(), &second);
  (void)first;
  EXPECT_EQ(GameObject::Find("old"), nullptr);
  EXPECT_EQ(PlayerPrefs::GetInt("kept"), 3);  // saved by the quit, read by the new world
  EXPECT_EQ(Application::device(), &host.device());
}

// The ad network's answer and a quit asked for in the same frame: the answer (a reward) is in
// before the quit saves, whichever of the two services the game touched first.
class QuitAfterAd : public MonoBehaviour {
  TV_CLASS(QuitAfterAd, MonoBehaviour)
 public:
  static void Reflect(Reflector<QuitAfterAd>&) {}
  // Borrowed from the test, which sets it after AddComponent and before the first frame; the
  // callbacks use it without a null check.
  std::vector<std::string>* order = nullptr;
  bool quitFirst = false;
  void Update() override {
    // Asks in the first Update only, so further frames would add no second reward.
    if (asked_) return;
    asked_ = true;
    if (quitFirst) Application::Quit();
    AdSimulator::Get().RequestRewarded([this](RewardedOutcome) { order->push_back("reward"); });
    if (!quitFirst) Application::Quit();
  }
  void OnApplicationQuit() override { order->push_back("quit"); }

 private:
  bool asked_ = false;
};

TEST_F(HostTest, ad_answers_are_handed_over_before_a_quit_of_the_same_frame) {
  for (bool quitFirst : {false, true}) {
    Host host(Options(dir.path()));
    host.StartWorld();
    // Set again in each pass, because the end of the previous host puts the outcome back to
    // Complete.
    AdSimulator::Get().settings.rewarded = RewardedOutcome::Unavailable;  // answers this frame
    std::vector<std::string> order;
    auto* p = GameObject::Create("player")->AddComponent<QuitAfterAd>();
    p->order = &order;
    p->quitFirst = quitFirst;
    host.manualClock().Advance(0.02);
    host.world().Frame();
    // With quitFirst true the calls are made as quit, then ad request, yet the recorded order must
    // still be reward, quit.
    EXPECT_EQ(order, (std::vector<std::string>{"reward", "quit"})) << "quit first: " << quitFirst;
  }
}

}  // namespace
}  // namespace tv
