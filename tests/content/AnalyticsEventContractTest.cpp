// The analytics events are a contract with the analytics service: every name the game promises
// must be one the code logs when its trigger is reached. The level finishes are played here; the
// other triggers are reached by the tests and QA scripts of their own components, so this table
// names, per event, the code that builds the name and checks that a test or script expects it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/ContentData.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/gameplay/LevelFinish.h"
#include "game/gameplay/ScoreManager.h"
#include "platform/analytics/Analytics.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {
namespace fs = std::filesystem;

fs::path SourceRoot() { return ContentFolder().parent_path(); }

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every file under `dir` (relative to the source root) with one of the extensions, as text.
std::vector<std::pair<fs::path, std::string>> Files(const char* dir,
                                                    std::initializer_list<const char*> exts) {
  std::vector<std::pair<fs::path, std::string>> out;
  const fs::path root = SourceRoot() / dir;
  if (!fs::exists(root)) return out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    for (const char* x : exts)
      if (e.path().extension() == x) out.emplace_back(e.path(), Slurp(e.path()));
  }
  return out;
}

TEST(AnalyticsEventContract, every_career_finish_logs_its_completed_and_failed_event) {
  // Level 10 has no failure event.
  const char* finishes[] = {
      "levelcomplete",  "lvlmision2",    "levelmision3", "scoremissioncomplete", "scoremission5",
      "levelmission_6", "levelmission7", "LEVELMISION8", "LVLMISSION9",          "levelcomplete10"};
  for (int i = 0; i < 10; ++i) {
    for (bool win : {false, true}) {
      test::TestWorld tw;
      const ClassInfo* cls = ClassInfo::FindByName(finishes[i]);
      ASSERT_TRUE(cls) << finishes[i];
      LevelFinish* finish = nullptr;
      BoxCollider* body = nullptr;
      {
        World::ConstructionScope scope;  // every field set before anything wakes
        auto* score = GameObject::Create("ScoreManager")->AddComponent<ScoreManager>();
        score->TotalScoreCounter = win ? 1000000 : 0;
        GameObject* car = GameObject::Create("Car");
        car->SetTag("Player");
        body = car->AddComponent<BoxCollider>();
        finish = static_cast<LevelFinish*>(GameObject::Create("Finish")->AddComponent(*cls));
      }
      finish->OnTriggerEnter(body);
      const std::string name = "Level_" + std::to_string(i + 1) + (win ? "_Completed" : "_Failed");
      const int expected = (!win && i == 9) ? 0 : 1;
      EXPECT_EQ(tw.analytics().Count(name), expected) << finishes[i] << " " << name;
    }
  }
}

struct Row {
  const char* event;  // a concrete name of the event
  const char* stem;   // the literal the code builds it from
  const char* owner;  // the folder whose code logs it
};

TEST(AnalyticsEventContract, every_other_event_is_logged_by_its_owner_and_expected_by_a_test) {
  const Row rows[] = {
      {"impressionCall", "impressionCall", "game/monetisation"},
      {"ad_impression", "ad_impression", "game/monetisation"},
      {"GamePlayStarted_CM", "GamePlayStarted_CM", "game/gameplay"},
      {"GamePlayStarted_OW", "GamePlayStarted_OW", "game/gameplay"},
      {"Gp_CareerMode_Level2Playing", "Gp_CareerMode_Level", "game/gameplay"},
      {"Gp_CarEnter", "Gp_CarEnter", "game/gameplay"},
      {"LS_Level_Select_No", "LS_Level_Select_No", "game/garage"},
      {"Ps_Select_Btn", "Ps_Select_Btn", "game/garage"},
      {"Ps_Selected_CarName", "Ps_Selected_CarName", "game/garage"},
      {"DailyRewardDay1Claimed", "DailyRewardDay", "game/rewards"},
      {"DR_DoubleRewClaimedDay1", "DR_DoubleRewClaimedDay", "game/rewards"},
      {"DR_Close_Pressed", "DR_Close_Pressed", "game/rewards"},
      {"Spin_On_Pressed", "Spin_On_Pressed", "game/rewards"},
      {"Spin_Close_Pressed", "Spin_Close_Pressed", "game/rewards"},
      {"Profile_Close_Pressed", "Profile_Close_Pressed", "game/rewards"},
      {"OnclickSpin_Pressed", "OnclickSpin_Pressed", "game/rewards"},
      {"Pet_Changed_By_Env", "Pet_Changed_By_Env", "game/openworld"},
      {"Pet_Changed_By_Mbl", "Pet_Changed_By_Mbl", "game/openworld"},
      {"Pet_Env_Name", "Pet_Env_Name", "game/openworld"},
      {"Pet_Mbl_Name", "Pet_Mbl_Name", "game/openworld"},
      {"Dog_Collect_Ball", "Dog_Collect_Ball", "game/openworld"},
      {"MobileCarSpawn", "MobileCarSpawn", "game/openworld"},
      {"ModeSelect_", "ModeSelect_", "game/garage"},
      {"Ls_Play_Pressed", "Ls_Play_Pressed", "game/garage"},
      {"OpenWord_Mode_Selected", "OpenWord_Mode_Selected", "game/garage"},
      {"Drift_Mode_Selected", "Drift_Mode_Selected", "game/garage"},
      {"Stunt_Mode_Selected", "Stunt_Mode_Selected", "game/garage"},
      {"Racing_Mode_Selected", "Racing_Mode_Selected", "game/garage"},
  };
  auto checks = Files("tests", {".cpp"});
  for (auto& f : Files("qa", {".qa"})) checks.push_back(std::move(f));
  const fs::path self = fs::path(__FILE__).filename();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.event);
    const std::string literal = std::string("\"") + r.stem;
    bool logged = false;
    for (const auto& [path, text] : Files(r.owner, {".cpp"}))
      if (text.find(literal) != std::string::npos && text.find("LogEvent") != std::string::npos)
        logged = true;
    EXPECT_TRUE(logged) << r.event << " is not logged by the code of " << r.owner;
    if (!logged) continue;
    bool expected = false;
    for (const auto& [path, text] : checks)
      if (path.filename() != self && text.find(r.event) != std::string::npos) expected = true;
    EXPECT_TRUE(expected) << "no test or QA script expects " << r.event;
  }
}

}  // namespace
}  // namespace tv
