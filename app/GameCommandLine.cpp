/*
 * Turns the command line into one run of the game and gives back its exit code. The options are
 * parsed into a single Args that the later steps read, combinations that do not go together end
 * with 2, and the first mode that matches is run: check, schema, headless demo, headless script,
 * headless game or dump, and last the window. The headless modes work through a runner that lives
 * for that one call, so a world goes away with its mode. DemoLoop is shared: it drives on
 * whichever runner it is handed, the window's or RunDemo's. When no window can be opened, the
 * headless modes serve again as the fallback.
 */
#include "app/GameCommandLine.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <chrono>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <thread>

#include "app/HeadlessRunner.h"
#include "app/qa/QaScript.h"
#include "app/qa/QaScriptPlayer.h"
#include "app/window/WindowedGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/io/Application.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Json.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "game/driving/HealthManager.h"
#include "game/gameplay/AutoDriver.h"
#include "game/gameplay/MiniGameController.h"
#include "game/gameplay/ScoreManager.h"
#include "platform/analytics/Analytics.h"
#include "platform/vehicle/CarController.h"

namespace tv {
namespace {

// An empty string means the option was not given. The optionals keep "not given" apart from a real
// value such as 0, because the default depends on the mode: without --frames a game runs 10
// seconds but a demo up to 600, and without --seed a headless run takes 0 while RunGame with
// a.headless off draws a random one.
struct Args {
  bool headless = false;
  std::string scene;
  std::optional<long> frames;
  std::string script;
  std::string dataDir;
  std::optional<uint32_t> seed;
  int fps = 60;
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  std::string screenshot;
  std::optional<double> after;
  bool check = false;
  std::string dump;
  std::string schema;
  bool demo = false;
  int level = 1;
  std::vector<std::string> driver;  // NAME=VALUE settings of the autopilot
  std::string autopilot;            // a tuning file for it, instead of the level's
  bool offlineOk = false;
};

std::string Status(HeadlessRunner& r) {
  Scene* active = SceneManager::GetActiveScene();
  int objects = 0;
  // The callback returns true to go on to the next object; false would end the walk and cut the
  // count short.
  r.world().ForEachObject(false, [&](GameObject*) {
    ++objects;
    return true;
  });
  return fmt::format("frame {}, scene {}, {} active objects", Time::frameCount,
                     active ? active->name() : "none", objects);
}

// The player makes its own run from these options, so nothing is started here. Without --seed the
// script gets 0, which keeps repeated runs alike.
int RunScript(const Args& a, std::ostream& out) {
  qa::QaOptions o;
  o.dataDir = a.dataDir;
  o.seed = a.seed.value_or(0);
  o.fps = a.fps;
  o.out = &out;
  qa::QaScriptPlayer player(o);
  return player.RunFile(a.script);
}

// Loads every scene of the build list and every blueprint file, and lists each problem the files
// have; 1 when there is one.
int RunCheck(const Args& a, std::ostream& out) {
  ScopedTempFolder data;  // a check never touches the player's data
  // The folder must be set before the runner is built, since the runner is given no data folder of
  // its own. It is also declared first and so destroyed last: the world is gone before the folder
  // is removed.
  DataFolder::Set(data.path());
  HeadlessRunner runner(a.fps, 0);
  // Drops whatever was collected earlier, so that the list starts with the errors of this world's
  // start.
  scenefile::TakeErrors();
  runner.StartWorld();
  std::vector<std::string> problems;
  for (const std::string& e : ClassInfo::RegistrationErrors()) problems.push_back("registry: " + e);
  for (auto& e : scenefile::TakeErrors()) problems.push_back(e);
  const auto& list = runner.world().buildList();
  // The names are copied because the loop below loads scenes and runs frames, and should not be
  // walking the world's own list meanwhile.
  std::vector<std::string> names;
  for (const auto& entry : list) names.push_back(entry.name);
  for (const std::string& name : names) {
    runner.LoadScene(name);
    for (auto& e : scenefile::TakeErrors()) problems.push_back(e);
  }
  // Blueprints no scene places are checked too, each built once on its own.
  for (const std::string& name : Prefabs::Names()) {
    if (GameObject* go = BuildPrefab(name)) Destroy(go);
    // The errors are taken after this frame, so those that come up while it runs are listed along
    // with the ones from building.
    runner.Frame();
    for (auto& e : scenefile::TakeErrors()) problems.push_back(e);
  }
  for (const std::string& p : problems) out << p << "\n";
  out << fmt::format("tarvolo --check: {} scenes, {} blueprints, {} problems\n", names.size(),
                     Prefabs::Names().size(), problems.size());
  Application::NotifyQuit();
  return problems.empty() ? 0 : 1;
}

int WriteSchema(const Args& a, std::ostream& out) {
  // The host is constructed but StartWorld is not called: writing the schema loads no scene and
  // runs no frame.
  HeadlessRunner runner(a.fps, 0);
  if (!SaveJsonFile(a.schema, scenefile::Schema())) return 1;
  out << "tarvolo: schema written to " << a.schema << "\n";
  return 0;
}

int RunGame(const Args& a, std::ostream& out) {
  // An empty option is passed as nullopt, not as an empty path, so Resolve can tell "no folder
  // named" from a named one.
  const std::filesystem::path dir = DataFolder::Resolve(
      a.dataDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(a.dataDir));
  // Headless runs repeat exactly; the game itself plays differently each time unless told.
  const uint32_t seed = a.seed ? *a.seed : a.headless ? 0u : std::random_device{}();
  HeadlessRunner runner(a.fps, seed, {}, dir);
  runner.device().launchBrowser = !a.headless;
  runner.device().offlineOk = a.offlineOk;
  runner.SetRealWallClock(!a.headless);
  runner.StartWorld();
  if (!a.scene.empty()) {
    // The index is looked up first to keep two failures apart: a name outside the build list ends
    // with 2, a listed scene that does not load with 1.
    if (SceneManager::BuildIndexOf(a.scene) < 0) {
      runner.LoadScene(a.scene);  // the engine's own error line
      return 2;
    }
    if (!runner.LoadScene(a.scene)) return 1;
  } else if (!runner.Start()) {
    return 1;
  }
  // The scene has loaded and run one more frame by now, so the dump shows it after that frame, not
  // as it stood in its file.
  if (!a.dump.empty()) {
    Scene* active = SceneManager::GetActiveScene();
    if (!active || !SaveJsonFile(a.dump, scenefile::DumpScene(*active))) return 1;
    out << "tarvolo: scene " << active->name() << " written to " << a.dump << "\n";
    Application::NotifyQuit();
    return 0;
  }

  // Ten seconds of game time by default: 600 frames at 60 fps, 300 at 30. The frames that loading
  // took are not part of this count.
  const long frames = a.frames.value_or(10L * a.fps);
  if (a.headless) {
    long i = 0;
    // The game may quit by itself, so i, not the requested number, is what gets reported as run.
    for (; i < frames && !Application::isQuitting(); ++i) runner.Frame();
    out << "tarvolo: ran " << i << " frames; " << Status(runner) << "\n";
  } else {
    // Paced like the game, with a line a second so a person sees it run.
    using Clock = std::chrono::steady_clock;
    const auto step =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / a.fps));
    auto next = Clock::now();
    long i = 0;
    for (; i < frames && !Application::isQuitting(); ++i) {
      runner.Frame();
      if ((i + 1) % a.fps == 0) out << "tarvolo: " << Status(runner) << std::endl;
      // The deadline moves by a fixed step from the previous deadline, not from the present time.
      // A slow frame is thus made up by shorter sleeps after it, and sleeping until a moment
      // already past returns at once.
      next += step;
      std::this_thread::sleep_until(next);
    }
    out << "tarvolo: ran " << i << " frames; " << Status(runner) << "\n";
  }
  Application::NotifyQuit();  // as closing the game would: quit events, saves
  return 0;
}

// A career level driven by the autopilot on a started runner, one line a second, the settlement at
// the end: 0 when the level was completed, 1 when it failed. `paced`: one frame per 1/fps of real
// time, so a person can watch. `afterFrame` false stops the drive (a closed window).
// "--driver NAME=VALUE" options as autopilot settings; nullopt (with the bad one said) on a typo.
std::optional<AutoDriver::Settings> DriverSettings(const Args& a) {
  AutoDriver::Settings out;
  for (const std::string& s : a.driver) {
    // Splits at the first '='. "NAME=1.5" has eq = 4 and gives the pair NAME and 1.5, while "=3"
    // has eq = 0 and is refused for lack of a name. One bad entry rejects the whole list, so a
    // drive never starts with half of its settings.
    const size_t eq = s.find('=');
    double v = 0;
    if (eq == std::string::npos || eq == 0 || !qa::ParseNumber(s.substr(eq + 1), v)) {
      std::cerr << "tarvolo: --driver wants NAME=NUMBER, not '" << s << "'\n";
      return std::nullopt;
    }
    out.emplace_back(s.substr(0, eq), static_cast<float>(v));
  }
  return out;
}

int DemoLoop(HeadlessRunner& runner, const Args& a, std::ostream& out, bool paced,
             const std::function<bool()>& afterFrame) {
  // Parsed before anything is loaded, so a typo ends the run with 2 at once.
  const std::optional<AutoDriver::Settings> overrides = DriverSettings(a);
  if (!overrides) return 2;
  // What the garage leaves behind when a career level is picked.
  PlayerPrefs::SetInt("Mode", 1);
  // The stored level counts from 0, so --level 1 writes 0 and --level 10 writes 9. Both values
  // must be in place before LoadScene, because the scene's objects may read them as they start.
  PlayerPrefs::SetInt("levelNo", a.level - 1);
  if (!runner.LoadScene("MainGameScene")) return 1;
  // Created after the load: the scene is loaded as a single one, which replaces the scene before
  // it and the objects in it.
  GameObject* host = GameObject::Create("AutoDriver");
  auto* driver = host->AddComponent<AutoDriver>();
  if (!a.autopilot.empty()) {
    JsonFileState state{};
    const std::optional<Json> tuning = LoadJsonFile(a.autopilot, &state);
    // A file that cannot be read and one that holds something other than an object end the same
    // way, before the car starts to drive.
    if (!tuning || !tuning->is_object()) {
      std::cerr << "tarvolo: --autopilot " << a.autopilot << " is not a JSON object\n";
      return 2;
    }
    driver->GiveTuning(AutoDriver::TuningFrom(*tuning, a.autopilot));
  }
  driver->StartDriving();
  // Order matters: the tuning file goes in before StartDriving, and the single settings are
  // applied after it, so they lie over the tuning the drive has started with.
  if (!driver->Apply(*overrides)) return 2;
  const std::string done = fmt::format("Level_{}_Completed", a.level);
  const std::string failed = fmt::format("Level_{}_Failed", a.level);
  using Clock = std::chrono::steady_clock;
  const auto step =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / a.fps));
  auto next = Clock::now();
  // Without --frames the drive may take 600 seconds of game time, 36000 frames at 60 fps, before
  // it counts as failed.
  const long limit = (a.frames ? *a.frames : 600L * a.fps);
  // -1 while the outcome is open; afterwards the frame index at which the loop may end.
  long settleUntil = -1;
  // Holds unless one of the checks below replaces it, so it is what a drive that runs out of
  // frames reports.
  std::string reason = "the finish was not reached in time";
  bool completed = false, stopped = false;
  int section = 0;
  for (long i = 0; i < limit && !Application::isQuitting(); ++i) {
    runner.Frame();
    // RunDemo passes an empty function, so it is tested before the call.
    if (afterFrame && !afterFrame()) {
      stopped = true;
      break;
    }
    if (paced) {
      next += step;
      std::this_thread::sleep_until(next);
    }
    // The car, score and health are looked up again each frame and may be null; the status lines
    // then show zeros and a multiplier of 1.
    CarController* car = CarController::ActivePlayerVehicle();
    const ScoreManager* score = ScoreManager::instance.get();
    const int drift = score ? score->ScoreCounter : 0;
    const int banked = score ? score->TotalScoreCounter : 0;
    const HealthManager* health = HealthManager::Instance.get();
    // The bar's fill is a fraction: 0.75 prints as 75 %.
    const float healthPct =
        health && health->HealthBarFiller ? health->HealthBarFiller->fillAmount() * 100 : 0.f;
    if (driver->section() != section) {  // where a course's own tuning takes over
      section = driver->section();
      out << fmt::format(
                 "demo: section {} at {:.0f} m, {:.1f} s: banked {} drift {} x{} health {:.0f} %",
                 section, driver->travelled(), Time::time, banked, drift,
                 score ? score->ScoreMultiplier : 1, healthPct)
          << std::endl;
    }
    if ((i + 1) % a.fps == 0)
      out << fmt::format(
                 "demo: {:5.1f} s  {:5.1f} km/h  drift {:5d}  banked {:6d}  health {:3.0f} %  fuel "
                 "{:4.1f} l",
                 Time::time, car ? car->speed() : 0.f, drift, banked, healthPct,
                 car ? car->fuelTank : 0.f)
          << std::endl;
    // The outcome is decided once, in this order, so a level completed on the same frame that the
    // tank runs dry counts as completed. The finish is recognised by the events the game has sent
    // to the in-memory analytics, not by the car's position. While nothing has happened, continue
    // skips the settling below.
    if (settleUntil < 0) {
      if (Analytics::memory().Count(done) > 0) {
        completed = true;
      } else if (Analytics::memory().Count(failed) > 0) {
        reason = "reached the finish short of the target score";
      } else if (health && health->RepairPanel && health->RepairPanel->activeInHierarchy()) {
        reason = "the car was wrecked; the repair panel is up";
      } else if (car && car->fuelTank <= 0) {
        reason = "the tank ran dry";
      } else {
        continue;
      }
      // With the outcome known on frame 1000 at 60 fps, the loop goes on through frame 1120,
      // unless the frame limit or a quit comes first.
      settleUntil = i + 2L * a.fps;  // the result screen comes a second after the settlement
      driver->StopDriving();
    } else if (i >= settleUntil) {
      break;
    }
  }
  const MiniGameController* game = MiniGameController::Instance.get();
  // A window closed while a completed level is settling does not take the success away: that case
  // goes on to the normal report below.
  if (stopped && !completed) {
    out << fmt::format("demo: level {} stopped at {:.1f} s, before the finish\n", a.level,
                       Time::time);
    return 1;
  }
  out << fmt::format("demo: level {} {}; settlement {} cash\n", a.level,
                     completed ? "completed" : "failed (" + reason + ")",
                     game ? game->EndingCash : 0);
  return completed ? 0 : 1;
}

// Starts a world but no first scene, as DemoLoop loads the career scene itself. The wall clock
// stays manual and the seed is 0 unless given, so `paced` changes how long the drive takes to
// watch, not what the car does. The quit is announced for failing codes too.
int RunDemo(const Args& a, std::ostream& out, bool paced) {
  const std::filesystem::path dir = DataFolder::Resolve(
      a.dataDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(a.dataDir));
  HeadlessRunner runner(a.fps, a.seed.value_or(0), {}, dir);
  runner.device().launchBrowser = false;
  runner.device().offlineOk = a.offlineOk;
  runner.StartWorld();
  const int code = DemoLoop(runner, a, out, paced, {});
  Application::NotifyQuit();
  return code;
}
}  // namespace

int RunGameCommandLine(int argc, const char* const* argv, std::ostream& out) {
  CLI::App cli{"Tarvolo, a car game"};
  Args a;
  cli.add_flag("--headless", a.headless, "run without a window");
  cli.add_option("--scene", a.scene, "build and run this scene of the build list");
  cli.add_option("--frames", a.frames, "frames to run")->check(CLI::Range(0L, 100'000'000L));
  cli.add_option("--script", a.script, "play a QA script headless");
  cli.add_option("--data-dir", a.dataDir, "the data folder");
  cli.add_option("--seed", a.seed, "seed of the random generator");
  // The lower bound of 1 matters: the loops divide by fps and take remainders by it.
  cli.add_option("--fps", a.fps, "frames per second of the manual clock")
      ->check(CLI::Range(1, 1000));
  cli.add_option("--width", a.width, "window width")->check(CLI::Range(64, 16384));
  cli.add_option("--height", a.height, "window height")->check(CLI::Range(64, 16384));
  cli.add_flag("--fullscreen", a.fullscreen, "start in full screen (F11 switches)");
  cli.add_option("--screenshot", a.screenshot,
                 "save a PNG of the window after --after seconds, then quit");
  cli.add_option("--after", a.after, "seconds of game time before the screenshot")
      ->check(CLI::Range(0.0, 3600.0));
  cli.add_flag("--check", a.check, "load every scene and blueprint file and list their problems");
  cli.add_option("--dump", a.dump, "write the loaded scene back out as a scene file");
  cli.add_option("--schema", a.schema, "write a JSON Schema of the scene file format");
  cli.add_flag("--demo", a.demo, "watch the autopilot drive a career level");
  cli.add_option("--level", a.level, "career level of --demo")->check(CLI::Range(1, 10));
  cli.add_option("--driver", a.driver,
                 "NAME=VALUE: an autopilot setting for --demo, over the level's own tuning");
  cli.add_option("--autopilot", a.autopilot,
                 "a JSON tuning of the autopilot for --demo, instead of the level's own");
  cli.add_flag("--offline-ok", a.offlineOk,
               "with no network the game goes on; the connectivity gate logs instead of freezing");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // exit prints the help or the error and gives 0 for a request such as --help. Its various
    // error codes are all turned into 2.
    const int code = cli.exit(e, out, std::cerr);
    return code == 0 ? 0 : 2;
  }
  // An option given with nothing after it is a mistake, not a request for the default.
  for (const char* name : {"--script", "--scene", "--data-dir"}) {
    if (cli.count(name) > 0 && (std::string_view(name) == "--script"  ? a.script.empty()
                                : std::string_view(name) == "--scene" ? a.scene.empty()
                                                                      : a.dataDir.empty())) {
      std::cerr << "tarvolo: " << name << " needs a value; it was given an empty one\n";
      return 2;
    }
  }
  // Comes before the test below because RunCheck lists the registration errors itself, among the
  // other problems.
  if (a.check) return RunCheck(a, out);
  // A name registered twice would make scene files and scripts reach the wrong member.
  if (!ClassInfo::RegistrationErrors().empty()) {
    for (const std::string& e : ClassInfo::RegistrationErrors())
      std::cerr << "tarvolo: " << e << "\n";
    return 1;
  }
  if (!a.schema.empty()) return WriteSchema(a, out);
  if ((!a.driver.empty() || !a.autopilot.empty()) && !a.demo) {
    std::cerr << "tarvolo: --driver and --autopilot go with --demo\n";
    return 2;
  }
  // Asks the parser for the count, since a.level holds 1 both by default and after "--level 1".
  if (cli.count("--level") > 0 && !a.demo) {
    std::cerr << "tarvolo: --level goes with --demo\n";
    return 2;
  }
  if (a.demo && (!a.script.empty() || !a.scene.empty() || !a.dump.empty())) {
    std::cerr << "tarvolo: --demo drives the career scene on its own; --script, --scene and "
                 "--dump do not go with it\n";
    return 2;
  }
  if (a.demo && a.headless) {
    if (!a.screenshot.empty()) {
      std::cerr << "tarvolo: a screenshot needs the window; drop --headless\n";
      return 2;
    }
    return RunDemo(a, out, false);
  }
  if (a.after && a.screenshot.empty()) {
    std::cerr << "tarvolo: --after goes with --screenshot\n";
    return 2;
  }
  // In the window a script is still possible, so just the headless case returns here; the others
  // go on with a.script set.
  if (!a.script.empty()) {
    if (!a.scene.empty() || a.frames || !a.screenshot.empty()) {
      std::cerr << "tarvolo: --script runs on its own; --scene, --frames and --screenshot do not "
                   "go with it\n";
      return 2;
    }
    if (a.headless) return RunScript(a, out);
  }
  if (a.headless || !a.dump.empty()) {  // writing a scene out needs no window
    if (!a.screenshot.empty()) {
      std::cerr << "tarvolo: a screenshot needs the window; drop --headless\n";
      return 2;
    }
    return RunGame(a, out);
  }

  WindowedGameOptions w;
  w.window.width = a.width;
  w.window.height = a.height;
  w.window.fullscreen = a.fullscreen;
  w.scene = a.scene;
  w.frames = a.frames;
  w.screenshot = a.screenshot;
  w.after = a.after.value_or(0.0);
  w.script = a.script;
  w.dataDir = a.dataDir;
  w.seed = a.seed;
  w.fps = a.fps;
  w.offlineOk = a.offlineOk;
  if (a.demo) {
    w.seed = a.seed.value_or(0);  // the same drive as headless
    // Captures by reference are fine because RunWindowedGame is called in this function, while `a`
    // and `out` are alive. The window passes in its own runner and the function that tells whether
    // to go on.
    w.demo = [&a, &out](HeadlessRunner& runner, const std::function<bool()>& afterFrame) {
      // A screenshot run goes as fast as it can; otherwise the drive is paced for a person.
      return DemoLoop(runner, a, out, a.screenshot.empty(), afterFrame);
    };
  }
  std::string why;
  const int code = RunWindowedGame(w, out, why);
  // kNoWindow alone leads to the fallbacks below; another code is the result of a game that had
  // its window.
  if (code != kNoWindow) return code;

  // No display: the same game headless, so a remote shell still sees it run.
  if (a.demo && a.screenshot.empty()) {
    out << fmt::format("tarvolo: no display ({}); the autopilot drives career level {} headless\n",
                       why, a.level);
    return RunDemo(a, out, true);
  }
  if (!a.script.empty()) {
    out << fmt::format("tarvolo: no display ({}); playing the script headless\n", why);
    return RunScript(a, out);
  }
  if (!a.screenshot.empty()) {
    out << fmt::format("tarvolo: no display ({}); no screenshot can be taken\n", why);
    return 1;
  }
  if (!a.scene.empty() || a.frames) {
    // The length is worked out as RunGame does it: --frames 90 at --fps 30 prints 3 s, and no
    // --frames prints 10 s. As a.headless is false, that run is paced in real time.
    out << fmt::format("tarvolo: no display ({}); running the game headless for {:g} s\n", why,
                       static_cast<double>(a.frames.value_or(10L * a.fps)) / a.fps);
    return RunGame(a, out);
  }
  // Reached when nothing particular was asked for. The level is 1 here, because --level without
  // --demo was refused above.
  out << fmt::format("tarvolo: no display ({}); the autopilot drives career level {} instead\n",
                     why, a.level);
  return RunDemo(a, out, true);
}

}  // namespace tv
