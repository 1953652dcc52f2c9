/*
 * Tests the script player from the outside: a script goes in as text, and the exit code and
 * printed report come out. Tables of scripts cover the three results, which are 0 when all
 * expectations hold, 1 when one fails and 2 when the script itself is wrong. Single cases then
 * check the data folder, waiting, repeatable runs and the splitting of a line into words. Play
 * gives each script a new player on the lab scenes, while cases that need other options or the
 * player itself set one up by hand.
 */
#include "app/qa/QaScriptPlayer.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/app/QaLabScene.h"
#include "tests/testkit/TestWorld.h"

namespace tv::test {
namespace {

struct Result {
  int code;
  std::string out;
};

// Runs one script in a new player on the lab's build list. With the default empty dataDir the
// player works in a fresh folder that it removes at the end, so prefs set by one script are not
// seen by the next.
Result Play(const std::string& script, const std::filesystem::path& dataDir = {}) {
  std::ostringstream out;
  qa::QaOptions o;
  // The player writes through this pointer during the run. The stream is declared before the
  // player and so is destroyed after it.
  o.out = &out;
  o.logToStderr = false;
  o.install = InstallQaLab;
  o.dataDir = dataDir;
  qa::QaScriptPlayer player(o);
  const int code = player.RunText(script);
  return {code, out.str()};
}

// A script that must pass, and a label that names it in the failure trace. The scripts are
// adjacent string literals joined by the compiler, so each command needs its own \n; without it
// two commands become one line and later line numbers shift. Only a script line split over two
// literals goes without it in the first.
struct Case {
  const char* what;
  const char* script;
};

// Each command family on the lab scene; every script must pass.
const Case kPassing[] = {
    {"scene loads and targets by class, number, path and tag",
     "scene Lab\n"
     "expect scene Lab\n"
     "expect field QaProbe label == \"probe\"\n"
     "expect field QaProbe#2 count == 7   # the inactive spare counts\n"
     "expect inactive QaProbe#2\n"
     "expect field QaProbe#3 label == mover\n"
     "expect active path:Canvas/PlayBtn\n"
     "expect active path:Lab/Canvas/PlayBtn\n"
     "expect inactive path:Canvas/HiddenBtn\n"
     "expect field tag:Spare count == 7\n"
     "expect field tag:Mover name == Mover\n"
     "scene Other\n"
     "expect active path:Marker\n"},
    {"fields of every kind, dotted through refs and components",
     "scene Lab\n"
     "expect field QaProbe speed == 0.5\n"
     "expect field QaProbe speed ~= 0.5004\n"
     "expect field QaProbe speed ~=0.1 0.58\n"
     "expect field QaProbe speed < 1\n"
     "expect field QaProbe flag == false\n"
     "expect field QaProbe tint == 1,0,0,1\n"
     "expect field QaProbe panel == Panel\n"
     "expect field QaProbe panel != null\n"
     "expect field QaProbe caption.text == \"Hello\"\n"
     "expect field QaProbe caption.anchoredPosition.y == 34   # an axis field with a dotted name\n"
     "expect field QaProbe panel.CanvasGroup.interactable == false\n"
     "expect field QaProbe.caption text == Hello\n"
     "expect text QaProbe.caption == \"Hello\"\n"
     "expect text path:Canvas/Caption != \"Bye\"\n"
     "expect field path:Probe label == probe   # a path reaches the first component with it\n"
     "expect field QaProbe Transform.childCount == 0\n"},
    {"a component destroyed on its own is passed by at once",
     "scene Lab\n"
     "call QaProbe DropSelf\n"
     "expect field QaProbe label == mover\n"},
    {"call and set write through the registry",
     "scene Lab\n"
     "call QaProbe Bump\n"
     "call QaProbe Add 4\n"
     "expect field QaProbe count == 5\n"
     "expect field QaProbe doubled == 10\n"
     "set QaProbe label \"two words\"\n"
     "expect field QaProbe label == \"two words\"\n"
     "set QaProbe speed 2.25\n"
     "expect field QaProbe speed == 2.25\n"
     "set QaProbe flag true\n"
     "expect field QaProbe flag == true\n"
     "set QaProbe caption.text Bye\n"
     "expect text path:Canvas/Caption == Bye\n"
     "set QaProbe panel null\n"
     "expect field QaProbe panel == null\n"
     "call QaProbe Hide path:Canvas/PlayBtn\n"
     "expect inactive path:Canvas/PlayBtn\n"},
    {"tap clicks a reachable button and selects it",
     "scene Lab\n"
     "tap path:Canvas/PlayBtn\n"
     "expect field QaProbe count == 1\n"
     "expect field EventSystem currentSelectedGameObject == PlayBtn\n"
     "press path:Canvas/PlayBtn\n"
     "release path:Canvas/PlayBtn\n"
     "expect field QaProbe count == 2\n"},
    {"waits count frames of the manual clock",
     "scene Lab\n"
     "set QaProbe updates 0\n"
     "wait 0.5\n"
     "expect field QaProbe updates == 30\n"
     "frames 7\n"
     "expect field QaProbe updates == 37\n"
     "until field QaProbe updates >= 100 timeout 5\n"
     "expect field QaProbe updates == 100\n"},
    {"prefs of each type, delete and clear",
     "prefs set Mode int 3\n"
     "prefs set Volume float 0.25\n"
     "prefs set Name string \"Sam Ray\"\n"
     "expect pref Mode == 3\n"
     "expect pref Mode > 2\n"
     "expect pref Volume ~= 0.25\n"
     "expect pref Name == \"Sam Ray\"\n"
     "expect pref Other missing\n"
     "prefs delete Mode\n"
     "expect pref Mode missing\n"
     "prefs clear\n"
     "expect pref Name missing\n"},
    {"events, logs, files and json",
     "scene Lab\n"
     "expect no-event Opened\n"
     "call QaProbe Emit Opened\n"
     "call QaProbe Emit Opened\n"
     "expect event Opened\n"
     "expect event-count Opened == 2\n"
     "call QaProbe Shout\n"
     "expect log \"probe shouts probe\"\n"
     "expect no-log \"nobody said this\"\n"
     "expect file lab.json missing\n"
     "call QaProbe SaveJson\n"
     "expect file lab.json exists\n"
     "expect json lab.json /level/score == 12\n"
     "expect json lab.json /level/name == \"first/one\"\n"
     "expect json lab.json /list/0 ~= 1.5\n"
     "expect json lab.json /done == true\n"
     "expect file analytics.jsonl exists\n"},
    {"ads answer as set, on the main loop",
     "scene Lab\n"
     "call QaProbe AskRewarded\n"
     "expect field QaProbe adResult == none   # not before the video has played\n"
     "until field QaProbe adResult == complete timeout 2\n"
     "ads rewarded close\n"
     "call QaProbe AskRewarded\n"
     "until field QaProbe adResult == close timeout 2\n"
     "ads rewarded unavailable\n"
     "call QaProbe AskRewarded\n"
     "frames 1\n"
     "expect field QaProbe adResult == unavailable\n"
     "ads interstitial unavailable\n"
     "call QaProbe AskInterstitial\n"
     "frames 1\n"
     "expect field QaProbe adResult == \"none ready\"\n"},
    {"a unit id fails as often as set; network name and revenue of the impressions",
     "ads unit-fails lab-unit 2\n"
     "ads unit-fails lab-dead -1\n"
     "scene Lab\n"
     "call QaProbe LoadUnit lab-unit\n"
     "expect field QaProbe adResult == \"no fill\"\n"
     "call QaProbe LoadUnit lab-unit\n"
     "expect field QaProbe adResult == \"no fill\"\n"
     "call QaProbe LoadUnit lab-unit\n"
     "expect field QaProbe adResult == filled\n"
     "call QaProbe LoadUnit lab-dead\n"
     "expect field QaProbe adResult == \"no fill\"\n"
     "call QaProbe LoadUnit lab-other\n"
     "expect field QaProbe adResult == filled\n"
     "ads network \"Google AdMob\"\n"
     "ads revenue 0.004\n"
     "call QaProbe ReportImpression\n"
     "expect param paid ad_source == \"Google AdMob\"\n"
     "expect param paid value ~= 0.004\n"
     "ads network Unity\n"
     "call QaProbe ReportImpression\n"
     "expect param paid ad_source == Unity   # the last one counts\n"},
    {"network, clock and app pause",
     "scene Lab\n"
     "expect field QaProbe reachable == true\n"
     "network offline\n"
     "expect field QaProbe reachable == false\n"
     "network online\n"
     "expect field QaProbe reachable == true\n"
     "clock set \"2026-05-01 10:00:00\"\n"
     "expect field QaProbe now == \"2026-05-01 10:00:00\"\n"
     "clock +3600\n"
     "expect field QaProbe now == \"2026-05-01 11:00:00\"\n"
     "clock -86400\n"
     "expect field QaProbe now == \"2026-04-30 11:00:00\"\n"
     "app pause\n"
     "expect field QaProbe paused == true\n"
     "app resume\n"
     "# Back from the home screen: the app-open ad is up for a moment, then the game runs again.\n"
     "until field QaProbe paused == false timeout 2\n"},
    {"teleport moves the first object onto the second",
     "scene Lab\n"
     "teleport tag:Mover to path:Spot\n"
     "expect field tag:Mover posX == 12\n"},
    {"restart quits, keeps the data folder and starts at the first scene",
     "scene Lab\n"
     "prefs set Kept int 9\n"
     "call QaProbe Emit BeforeRestart\n"
     "restart\n"
     "expect log \"probe heard quit\"\n"
     "expect scene Boot\n"
     "expect pref Kept == 9\n"
     "expect event BeforeRestart   # the analytics service outlives the game\n"
     "scene Lab\n"
     "expect field QaProbe count == 0\n"},
    {"drive holds the car's inputs as the panel would",
     "scene Track\n"
     "wait 1\n"
     "expect field CarController speed < 1\n"
     "drive gas=1\n"
     "wait 3\n"
     "expect field CarController gasInput == 1\n"
     "expect field CarController speed > 20\n"
     "drive gas=0 brake=1\n"
     "until field CarController speed < 1 timeout 10\n"
     "drive steer=-0.5\n"
     "frames 1\n"
     "expect field CarController brakeInput == 1   # unnamed inputs stay held\n"
     "expect field CarController steerInput == -0.5\n"
     "drive\n"
     "frames 1\n"
     "expect field CarController brakeInput == 0\n"
     "drive boost=1\n"
     "frames 1\n"
     "expect field CarController boostInput == 2.5\n"
     "set CarController canControl false\n"
     "drive gas=1\n"
     "frames 1\n"
     "expect field CarController gasInput == 0   # a car that cannot be controlled is left "
     "alone\n"},
    {"echo and screenshot only print",
     "echo \"hello there\"\n"
     "screenshot shot.png\n"},
};

// The waits row shows how time is counted. With updates set to 0, wait 0.5 brings it to 30, which
// is 60 frames a second, and frames 7 to 37. The until row then ends at exactly 100, so its
// condition has to be tested on every frame and not once per longer step.
TEST(QaScriptPlayer, every_command_family_passes_on_the_lab_scene) {
  // Each row gets its own player, so it has to load the scene it needs and cannot build on the row
  // before. The prefs row loads none, because prefs work without one.
  for (const Case& c : kPassing) {
    SCOPED_TRACE(c.what);
    // Some rows rest on small sums. The clock row starts at 10:00 on 1 May; +3600 makes it 11:00,
    // and -86400 goes back one whole day to 11:00 on 30 April. In the fields row, ~= 0.5004
    // accepts a speed of 0.5, which is 0.0004 away, and ~=0.1 0.58 accepts it at a distance of
    // 0.08 because the tolerance is written after the sign.
    const Result r = Play(c.script);
    EXPECT_EQ(r.code, 0) << r.out;
    // The number is left out of the match because it differs from row to row. The echo and
    // screenshot row has no expectation at all and must still print this line.
    EXPECT_NE(r.out.find(" expectations"), std::string::npos) << r.out;
  }
}

// Serves two tables: kFailing, whose scripts exit with 1, and kErrors, whose scripts exit with 2
// and whose line begins with ERROR. The line is searched for inside the output, so an entry may
// give only the beginning of a longer message.
struct FailCase {
  const char* script;
  const char* line;  // the FAIL line the player must print
};

const FailCase kFailing[] = {
    {"scene Lab\nexpect field QaProbe count == 3\n",
     "FAIL line 2: expect field QaProbe count == 3: got 0"},
    {"scene Lab\n\n# a comment\nexpect text QaProbe.caption == \"Bye\"   # trailing\n",
     "FAIL line 4: expect text QaProbe.caption == \"Bye\": got \"Hello\""},
    {"scene Lab\ntap path:Canvas/LockedBtn\n",
     "FAIL line 2: tap path:Canvas/LockedBtn: got not interactable"},
    {"scene Lab\ntap path:Canvas/Panel/InnerBtn\n",
     "FAIL line 2: tap path:Canvas/Panel/InnerBtn: got not interactable"},
    {"scene Lab\ntap path:Canvas/Glass/GlassBtn\n",
     "FAIL line 2: tap path:Canvas/Glass/GlassBtn: got does not catch touches"},
    {"scene Lab\ntap path:Canvas/HiddenBtn\n",
     "FAIL line 2: tap path:Canvas/HiddenBtn: got not active"},
    {"scene Lab\ntap path:Canvas/Nothing\n",
     "FAIL line 2: tap path:Canvas/Nothing: got no object at path:Canvas/Nothing"},
    {"scene Lab\nuntil field QaProbe count > 0 timeout 0.5\n",
     "FAIL line 2: until field QaProbe count > 0 timeout 0.5: got 0"},
    {"scene Lab\nset QaProbe panel null\nexpect field QaProbe panel.name == Panel\n",
     "FAIL line 3: expect field QaProbe panel.name == Panel: got panel is null"},
    {"expect pref Nope == 1\n", "FAIL line 1: expect pref Nope == 1: got missing"},
    {"scene Lab\ndrive gas=1\n", "FAIL line 2: drive gas=1: got no car to drive"},
    {"prefs set Mode int 2\nexpect pref Mode missing\n",
     "FAIL line 2: expect pref Mode missing: got 2"},
    {"scene Lab\nexpect event Never\n", "FAIL line 2: expect event Never: got not logged"},
    {"scene Lab\nexpect param Never value == 1\n",
     "FAIL line 2: expect param Never value == 1: got not logged"},
    {"scene Lab\ncall QaProbe ReportImpression\nexpect param paid currency == USD\n",
     "FAIL line 3: expect param paid currency == USD: got no parameter currency"},
    {"scene Lab\nexpect json lab.json /level/score == 12\n",
     "FAIL line 2: expect json lab.json /level/score == 12: got no file lab.json"},
    {"scene Lab\ncall QaProbe SaveJson\nexpect json lab.json /level/x == 1\n",
     "FAIL line 3: expect json lab.json /level/x == 1: got no member /level/x"},
    {"scene Lab\nexpect scene Other\n", "FAIL line 2: expect scene Other: got Lab"},
    {"scene Other\nexpect field QaProbe count == 0\n",
     "FAIL line 2: expect field QaProbe count == 0: got no QaProbe"},
};

TEST(QaScriptPlayer, failed_expectation_exits_1_with_the_line_and_what_was_got) {
  for (const FailCase& c : kFailing) {
    SCOPED_TRACE(c.script);
    const Result r = Play(c.script);
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
    // A failed run must not report success as well, whatever else it prints.
    EXPECT_EQ(r.out.find("PASS"), std::string::npos) << r.out;
  }
}

TEST(QaScriptPlayer, the_first_failure_ends_the_run) {
  const Result r =
      Play("scene Lab\nexpect field QaProbe count == 1\ncall QaProbe Bump\necho \"after\"\n");
  EXPECT_EQ(r.code, 1);
  // Only the echo command could print this word, since the failure report repeats just the line
  // that failed.
  EXPECT_EQ(r.out.find("after"), std::string::npos) << r.out;
}

const FailCase kErrors[] = {
    // Lines that cannot be parsed: nothing runs.
    {"echo \"first\"\nfly away\n", "ERROR line 2: unknown command 'fly'"},
    {"echo \"not closed\n", "ERROR line 1: a text in quotes is not closed"},
    {"wait soon\n", "ERROR line 1: 'soon' is not a number of seconds"},
    {"expect cash => 5\n", "ERROR line 1: '=>' is not a comparison"},
    {"expect field QaProbe count\n", "ERROR line 1: expected: expect field TARGET FIELD OP VALUE"},
    {"drive gas=2\n", "ERROR line 1: 'gas=2': gas goes from 0 to 1"},
    {"drive wings=1\n", "ERROR line 1: 'wings': unknown drive input"},
    {"expect file ../secrets exists\n",
     "ERROR line 1: '../secrets' is not a path inside the data folder"},
    {"expect json /etc/passwd /a == 1\n",
     "ERROR line 1: '/etc/passwd' is not a path inside the data folder"},
    {"expect json a.json level == 1\n", "ERROR line 1: 'level' is not a JSON pointer"},
    {"clock set \"yesterday\"\n", "ERROR line 1: 'yesterday' is not a date-time"},
    {"clock +-60\n", "ERROR line 1: '+-60': expected +SECONDS or -SECONDS"},
    {"ads rewarded maybe\n", "ERROR line 1: 'ads rewarded maybe': expected"},
    {"ads unit-fails lab-unit\n", "ERROR line 1: expected: ads unit-fails UNITID N"},
    {"ads unit-fails lab-unit 1.5\n", "ERROR line 1: '1.5' is not a number of failures"},
    {"ads unit-fails lab-unit -2\n", "ERROR line 1: '-2' is not a number of failures"},
    {"ads revenue lots\n", "ERROR line 1: 'ads revenue lots': expected a number of US dollars"},
    {"ads load-latency -1\n", "ERROR line 1: 'ads load-latency -1': expected a number of seconds"},
    {"expect param paid value\n", "ERROR line 1: expected: expect param EVENT NAME OP VALUE"},
    {"prefs set Mode int 1.5\n", "ERROR line 1: '1.5' is not an int"},
    {"teleport a b\n", "ERROR line 1: expected: teleport TARGET to TARGET"},
    // Names the game does not have.
    {"scene Nowhere\n", "ERROR line 1: unknown scene Nowhere"},
    {"scene Lab\nexpect field NoSuchClass x == 1\n", "ERROR line 2: unknown class NoSuchClass"},
    {"scene Lab\nuntil active NoSuchClass timeout 5\n", "ERROR line 2: unknown class NoSuchClass"},
    {"scene Lab\nexpect field QaProbe nope == 1\n",
     "ERROR line 2: no field nope on QaProbe on Probe"},
    {"scene Lab\ncall QaProbe Fly\n", "ERROR line 2: no operation Fly on QaProbe on Probe"},
    {"scene Lab\ncall QaProbe Add lots\n", "ERROR line 2: Add takes a int, not 'lots'"},
    {"scene Lab\ncall QaProbe Add\n", "ERROR line 2: Add takes a int"},
    {"scene Lab\ncall QaProbe Bump 3\n", "ERROR line 2: Bump takes no argument"},
    {"scene Lab\nset QaProbe doubled 4\n", "ERROR line 2: doubled cannot be set"},
    {"scene Lab\nexpect field QaProbe label ~= 3\n", "ERROR line 2: ~= compares numbers"},
    {"scene Lab\nexpect field QaProbe count == many\n", "ERROR line 2: 'many' is not a number"},
    {"scene Lab\nexpect field QaProbe label.x == 1\n",
     "ERROR line 2: label is a string, not an object"},
    {"scene Lab\nexpect field QaProbe#0 count == 1\n",
     "ERROR line 2: 'QaProbe#0': the number after # counts from 1"},
};

// The limits in the table are exact. For ads unit-fails, -1 is a valid count, used in the passing
// scripts, while -2 and 1.5 are refused; drive takes gas from 0 to 1, so 2 is refused before any
// car is looked for.
TEST(QaScriptPlayer, script_mistakes_exit_2_with_the_line_and_why) {
  for (const FailCase& c : kErrors) {
    SCOPED_TRACE(c.script);
    const Result r = Play(c.script);
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
  }
}

TEST(QaScriptPlayer, a_syntax_error_stops_before_anything_runs) {
  // The first line is valid and would print its word if commands ran as they were read. The second
  // line cannot be parsed, so the whole script has to be checked before the first command starts.
  const Result r = Play("echo \"ran\"\nexpect cash ?? 3\n");
  EXPECT_EQ(r.code, 2);
  // The search is for bare letters, so the error message must not contain them either.
  EXPECT_EQ(r.out.find("ran"), std::string::npos) << r.out;
}

TEST(QaScriptPlayer, pass_line_counts_expectations_and_untils) {
  // The two expects and the until count, and the scene command does not: 2 + 1 = 3. The until
  // needs no timeout here and holds at once, because Lab is already the active scene.
  const Result r = Play("scene Lab\nexpect scene Lab\nuntil scene Lab\nexpect active QaProbe\n");
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("PASS 3 expectations"), std::string::npos) << r.out;
}

// The class is known to the game but has no object yet, so until has to treat it as not true so
// far and keep waiting, unlike the unknown class in kErrors that ends the script. The object comes
// after 0.2 s, about 12 frames at 60 a second, well within the timeout of 1 s.
TEST(QaScriptPlayer, until_waits_for_a_class_that_appears_later) {
  // Its first object is made 0.2 s after the call.
  const Result r =
      Play("scene Lab\ncall QaProbe SpawnLatecomer\nuntil active QaLatecomer timeout 1\n");
  EXPECT_EQ(r.code, 0) << r.out;
}

TEST(QaScriptPlayer, a_given_data_folder_is_used_and_kept) {
  TempDir dir;
  Result r = Play("prefs set Kept string yes\nframes 1\n", dir.path());
  ASSERT_EQ(r.code, 0) << r.out;
  // Play has returned and its player is destroyed by now, so the file has outlived the player that
  // wrote it.
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "prefs.json"));
  // This run uses a new player, so the value can only come from the folder handed to both.
  r = Play("expect pref Kept == yes\n", dir.path());
  EXPECT_EQ(r.code, 0) << r.out;
}

TEST(QaScriptPlayer, a_fresh_data_folder_is_removed_at_the_end) {
  const Result r = Play("prefs set Gone int 1\nframes 1\n");
  ASSERT_EQ(r.code, 0) << r.out;
  // The next run starts clean.
  EXPECT_EQ(Play("expect pref Gone missing\n").code, 0);
  // Also after a failure, and with the profile store, the log and analytics written into it.
  std::ostringstream out;
  // Set up by hand because the checks below ask the player for its folder after the run. No
  // install function is given, so the script does not run on the lab's build list, and no data
  // folder is given, so the player makes its own.
  qa::QaOptions o;
  o.out = &out;
  o.logToStderr = false;
  qa::QaScriptPlayer player(o);
  // The last expectation is there to fail, so that the removal is checked on the failing path too.
  EXPECT_EQ(player.RunText("start\ncall PlayerInventory UpdateCash 5\nexpect cash == -1\n"),
            qa::QaScriptPlayer::kFail)
      << out.str();
  // Checked first because an empty path does not exist either, and the next check would then pass
  // without proving that a folder was removed.
  ASSERT_FALSE(player.dataFolder().empty());
  // The player is still alive here, so the folder has to be gone when RunText returns and not only
  // once the player is destroyed.
  EXPECT_FALSE(std::filesystem::exists(player.dataFolder())) << player.dataFolder();
}

TEST(QaScriptPlayer, the_same_script_seed_and_fps_repeat_to_the_last_digit) {
  // The final expectation fails on purpose, since the failure report is what prints the speed. The
  // car drives for 4 + 1.5 = 5.5 s with throttle, steering and handbrake, so a small difference
  // early in the run has time to grow into the printed number.
  const char* script =
      "scene Track\n"
      "drive gas=1 steer=0.4\n"
      "wait 4\n"
      "drive handbrake=1 steer=1\n"
      "wait 1.5\n"
      "expect field CarController speed == -1   # prints the speed it got\n";
  // Makes a new player for each call and returns its whole report. Play is not used because it
  // offers no way to set the seed or the frame rate.
  auto run = [&](uint32_t seed, int fps) {
    std::ostringstream out;
    qa::QaOptions o;
    o.out = &out;
    o.logToStderr = false;
    o.install = InstallQaLab;
    o.seed = seed;
    o.fps = fps;
    qa::QaScriptPlayer player(o);
    EXPECT_EQ(player.RunText(script), qa::QaScriptPlayer::kFail) << out.str();
    return out.str();
  };
  const std::string first = run(7, 60);
  // Makes sure the report holds a measured value; without it, two reports that both lack the speed
  // would compare as equal and prove nothing.
  EXPECT_NE(first.find("got "), std::string::npos) << first;
  EXPECT_EQ(run(7, 60), first);
  // The runs at 30 frames a second are compared with each other and not with first. Only a repeat
  // with the same seed and the same frame rate is promised to match.
  EXPECT_EQ(run(7, 30), run(7, 30));
}

TEST(QaScriptTokenizer, hash_starts_a_comment_only_at_the_start_of_a_word) {
  std::vector<qa::Token> t;
  std::string err;
  // The three # signs stand in three places: inside a word, where it belongs to the target's name,
  // inside quotes, where it is text, and after a space, where it starts the comment. That leaves
  // six tokens: expect, field, Button#2, text, == and the quoted text.
  ASSERT_TRUE(qa::Tokenize("expect field Button#2 text == \"a # b\" # note", t, err));
  // Stops the test when the count is wrong, because the checks below read up to index 5.
  ASSERT_EQ(t.size(), 6u);
  EXPECT_EQ(t[2].text, "Button#2");
  EXPECT_EQ(t[5].text, "a # b");
  // The quotes themselves are stripped from the text, so this flag is what still tells a quoted
  // text from a bare word.
  EXPECT_TRUE(t[5].quoted);
  // The same vector is used again, so Tokenize has to replace the old tokens; if it only added to
  // them, t[1] would still be the word field. After C++ escaping the tokenizer sees a backslash
  // before each inner quote, and it must keep the quote and drop the backslash.
  ASSERT_TRUE(qa::Tokenize("echo \"say \\\"hi\\\"\"", t, err));
  EXPECT_EQ(t[1].text, "say \"hi\"");
}

}  // namespace
}  // namespace tv::test
