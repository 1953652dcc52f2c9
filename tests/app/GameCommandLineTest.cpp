/*
 * Runs the game's command line inside the test process and judges it by two things: the exit code
 * and the text written to the stream it is given. Each case hands its options to the fixture,
 * which adds the program name and a data folder, calls RunGameCommandLine and returns both results
 * as a CliRun. The cases expect 0 for a run that reached its goal, 1 for a script or demo level
 * that failed, and 2 for options that cannot be used.
 */
#include "app/GameCommandLine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/Game.h"
#include "engine/io/Debug.h"
#include "tests/testkit/TestWorld.h"

namespace tv::test {
namespace {

struct CliRun {
  int code;
  std::string out;
};

// The game's command line in-process, on a fresh data folder.
class GameCommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override { Debug::SetStderr(false); }
  void TearDown() override {
    // The log target is reset while dir still exists, because the fixture's members are destroyed
    // only after TearDown.
    Debug::OpenLogFile({});
    Debug::SetStderr(true);
  }
  // The options under test come first and the data folder last, so {"--headless"} runs as tarvolo
  // --headless --data-dir and the folder's path.
  CliRun Tarvolo(std::vector<std::string> args, bool withDataDir = true) {
    args.insert(args.begin(), "tarvolo");
    if (withDataDir) {
      args.push_back("--data-dir");
      args.push_back(dir.path().string());
    }
    // The pointers refer to the strings inside args, so argv is filled only after the last insert
    // and push_back; growing args later could move the strings and leave the pointers dangling.
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out;
    const int code = RunGameCommandLine(static_cast<int>(argv.size()), argv.data(), out);
    return {code, out.str()};
  }
  TempDir dir;
};

TEST_F(GameCommandLineTest, every_scene_of_the_build_list_runs_headless_for_n_frames) {
  for (const std::string& scene : GameSceneNames()) {
    SCOPED_TRACE(scene);
    const CliRun r = Tarvolo({"--headless", "--scene", scene, "--frames", "30"});
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("ran 30 frames"), std::string::npos) << r.out;
    // The intro leads on to the garage by itself within these frames.
    const std::string shown = scene == "MainMenu" ? "Garage" : scene;
    // The comma after the name keeps a longer scene name with the same beginning from matching.
    EXPECT_NE(r.out.find("scene " + shown + ","), std::string::npos) << r.out;
  }
}

TEST_F(GameCommandLineTest, headless_without_a_scene_starts_the_first_one) {
  const CliRun r = Tarvolo({"--headless", "--frames", "5"});
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("scene " + GameSceneNames().front() + ","), std::string::npos) << r.out;
}

TEST_F(GameCommandLineTest, mistakes_on_the_command_line_exit_2) {
  // Each row must be refused with exit code 2. Empty values appear both as a separate argument and
  // in the --scene= form, since the two are parsed from different text. /dev/zero can be opened
  // but never ends, so a reader that waits for its end would hang here.
  const std::vector<std::vector<std::string>> cases = {
      {"--headless", "--scene", "NoSuchScene", "--frames", "3"},
      {"--headless", "--frames", "3", "--wings"},
      {"--headless", "--fps", "0"},
      {"--headless", "--frames", "-1"},
      {"--headless", "--script", "a.qa", "--scene", "Garage"},
      {"--headless", "--script", "/no/such/script.qa"},
      {"--headless", "--script", dir.path().string()},  // a folder is not a script
      {"--headless", "--script", "/dev/zero"},
      {"--headless", "--script", ""},
      {"--headless", "--scene", ""},
      {"--headless", "--scene", "", "--frames", "3"},
      {"--headless", "--scene=", "--frames", "3"},
      {"--headless", "--script="},
      {"--headless", "--level", "3"},  // a level is only for the demo
      {"--headless", "--demo", "--level", "11"},
      {"--headless", "--demo", "--level", "0"},
      {"--headless", "--driver", "driftAngle=35"},  // settings are only for the demo
      {"--headless", "--demo", "--driver", "driftAngle"},
      {"--headless", "--demo", "--driver", "driftAngle=fast"},
      {"--headless", "--demo", "--driver", "noSuchSetting=1"},
      {"--headless", "--autopilot", "x.json"},
      {"--headless", "--demo", "--autopilot", "/no/such/tuning.json"},
  };
  for (const auto& c : cases) {
    // The third word is read only when the row has one: {"--headless", "--script="} has just two.
    SCOPED_TRACE(c[1] + " '" + (c.size() > 2 ? c[2] : "") + "' " + c.back());
    const CliRun r = Tarvolo(c);
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_EQ(r.out.find("PASS"), std::string::npos) << r.out;
  }
}

TEST_F(GameCommandLineTest, a_script_plays_through_the_command_line_and_reports_its_result) {
  const auto script = dir.path() / "check.qa";
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the command line opens it.
  std::ofstream(script) << "start\nexpect active PlayerInventory\n";
  CliRun r = Tarvolo({"--headless", "--script", script.string(), "--seed", "3", "--fps", "30"});
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("PASS 1 expectations"), std::string::npos) << r.out;
  // Opening the file again empties it, so the second run sees only the new script. That script is
  // valid but its expectation does not hold, hence exit code 1 and not 2.
  std::ofstream(script) << "start\nexpect scene Garage\n";
  r = Tarvolo({"--headless", "--script", script.string()});
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("FAIL line 2: expect scene Garage: got Privacy"), std::string::npos)
      << r.out;
}

TEST_F(GameCommandLineTest, without_a_display_the_game_says_so_and_runs_headless) {
  // As on a server: no display of any kind.
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  // 20 frames at 1000 frames a second last 20 / 1000 = 0.02 s, the duration the message has to
  // name.
  const CliRun r = Tarvolo({"--scene", "TestTrack", "--frames", "20", "--fps", "1000"});
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("tarvolo: no display (DISPLAY is not set); running the game headless for "
                       "0.02 s\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("scene TestTrack"), std::string::npos) << r.out;
}

TEST_F(GameCommandLineTest, demo_reports_each_second_and_exits_with_the_level_result) {
  const CliRun r = Tarvolo({"--demo", "--headless", "--level", "1"});
  EXPECT_NE(r.out.find("demo:   1.0 s "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" km/h  drift "), std::string::npos) << r.out;
  const bool completed = r.out.find("demo: level 1 completed; settlement ") != std::string::npos;
  const bool failed = r.out.find("demo: level 1 failed (") != std::string::npos;
  // Winning and losing are both accepted here, but exactly one must be reported: the two flags are
  // equal when neither line or both were printed.
  EXPECT_NE(completed, failed) << r.out;
  EXPECT_EQ(r.code, completed ? 0 : 1) << r.out;
}

// The career can be won by driving: the demo's driver takes the level from its spawn to its finish
// on the car's inputs alone with the target banked, so the level logs its completion. One test per
// level, so they run side by side; each drives on its level's stored tuning.
class DemoWinsLevel : public GameCommandLineTest, public ::testing::WithParamInterface<int> {};

TEST_P(DemoWinsLevel, the_demo_completes_the_career_level) {
  const std::string level = std::to_string(GetParam());
  const CliRun r = Tarvolo({"--headless", "--demo", "--level", level});
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("demo: level " + level + " completed; settlement "), std::string::npos)
      << r.out;
}

// Range leaves out its upper end, so levels 1 to 10 run. Levels 0 and 11 are among the refused
// options above.
INSTANTIATE_TEST_SUITE_P(CareerLevels, DemoWinsLevel, ::testing::Range(1, 11),
                         [](const ::testing::TestParamInfo<int>& p) {
                           return "level_" + std::to_string(p.param);
                         });

TEST_F(GameCommandLineTest, window_options_that_do_not_fit_exit_2) {
  // These rows use known options in combinations or ranges that are refused, such as --after
  // without --screenshot, a screenshot in a headless or scripted run, a negative delay, or a demo
  // together with a scene.
  const std::vector<std::vector<std::string>> cases = {
      {"--after", "2"},
      {"--headless", "--screenshot", "a.png", "--after", "1"},
      {"--script", "a.qa", "--screenshot", "a.png"},
      {"--width", "10"},
      {"--screenshot", "a.png", "--after", "-1"},
      {"--headless", "--demo", "--screenshot", "a.png", "--after", "1"},
      {"--demo", "--scene", "Garage"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0] + " " + c.back());
    EXPECT_EQ(Tarvolo(c).code, 2);
  }
}

}  // namespace
}  // namespace tv::test
