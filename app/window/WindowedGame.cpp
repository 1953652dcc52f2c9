/*
 * Opens a window, runs the game in it and turns the outcome into an exit code. A script branches
 * off right after the window opens, because the script player brings its own runner. Otherwise one
 * runner is built, attached to the view and started, and then a demo, a screenshot run or the
 * real-time loop drives it. Those three finish with Application::NotifyQuit, while a scene that
 * fails to load returns early without it.
 */
#include "app/window/WindowedGame.h"

#include <SDL.h>
#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <ostream>
#include <random>
#include <thread>

#include "app/HeadlessRunner.h"
#include "app/qa/QaScriptPlayer.h"
#include "app/window/GameView.h"
#include "engine/io/Application.h"
#include "engine/io/DataFolder.h"
#include "engine/scene/SceneManager.h"

namespace tv {
namespace {

int PlayScript(const WindowedGameOptions& o, GameView& view, std::ostream& out) {
  qa::QaOptions q;
  q.dataDir = o.dataDir;
  // With no seed given a script gets 0, so repeated runs start alike; the game itself draws a
  // random seed instead.
  q.seed = o.seed.value_or(0);
  q.fps = o.fps;
  q.out = &out;
  q.attach = [&](HeadlessRunner& r) { view.Attach(r, false); };
  q.screenshot = [&](const std::string& file, std::string& why) {
    return view.Screenshot(file, why);
  };
  q.stopRequested = [&] { return view.window().closeRequested(); };
  qa::QaScriptPlayer player(q);
  return player.RunFile(o.script);
}

}  // namespace

int RunWindowedGame(const WindowedGameOptions& o, std::ostream& out, std::string& why) {
  std::unique_ptr<GameView> view = GameView::Open(o.window, why);
  if (!view) return kNoWindow;
  out << fmt::format("tarvolo: window {}x{} on {}\n", view->window().drawableWidth(),
                     view->window().drawableHeight(), view->window().glRenderer());
  if (o.window.hidden) view->window().Show();
  if (!o.script.empty()) return PlayScript(o, *view, out);

  DataFolder::Set(DataFolder::Resolve(
      o.dataDir.empty() ? std::nullopt : std::optional<std::filesystem::path>(o.dataDir)));
  const uint32_t seed = o.seed ? *o.seed : std::random_device{}();
  HeadlessRunner runner(o.fps, seed);
  runner.device().launchBrowser = true;
  runner.device().offlineOk = o.offlineOk;
  // The share sheet of the desktop: the text goes to the system clipboard.
  runner.device().clipboardWriter = [](const std::string& text) {
    // SDL returns 0 on success, so the comparison turns that into true.
    return SDL_SetClipboardText(text.c_str()) == 0;
  };
  runner.SetRealWallClock(true);
  view->Attach(runner, !o.demo);  // the autopilot has the car in a demo
  runner.StartWorld();
  GameWindow& win = view->window();
  if (o.demo) {  // the demo loads its own scene
    // At 60 fps an `after` of 2.5 gives frame 150, and -1 means no screenshot. An `after` of 0
    // gives 0, which the first call already passes, so the picture then follows frame 1.
    const long shotFrame = o.screenshot.empty() ? -1 : std::lround(o.after * runner.fps());
    long frame = 0;
    bool shotTaken = false, shotSaved = false;
    const int code = o.demo(runner, [&] {
      // Quitting is checked before the screenshot, so a window closed early leaves shotTaken false
      // and the demo's own code is returned.
      if (Application::isQuitting() || win.closeRequested()) return false;
      if (shotFrame >= 0 && ++frame >= shotFrame) {
        std::string shotWhy;
        shotTaken = true;
        shotSaved = view->Screenshot(o.screenshot, shotWhy);
        if (!shotSaved) out << fmt::format("tarvolo: no screenshot: {}\n", shotWhy);
        return false;
      }
      return true;
    });
    Application::NotifyQuit();
    if (shotTaken) {
      if (shotSaved)
        out << fmt::format("tarvolo: screenshot {} after {:g} s\n", o.screenshot, o.after);
      return shotSaved ? 0 : 1;
    }
    return code;
  }
  if (!o.scene.empty()) {
    // An unknown scene name returns 2, a known scene that fails to load returns 1.
    if (SceneManager::BuildIndexOf(o.scene) < 0) {
      runner.LoadScene(o.scene);  // the engine's own error line
      return 2;
    }
    if (!runner.LoadScene(o.scene)) return 1;
  } else if (!runner.Start()) {
    return 1;
  }

  if (!o.screenshot.empty()) {
    const long frames = std::lround(o.after * runner.fps());
    // Closing the window ends the wait early, and the picture is still taken from the frame
    // reached.
    for (long i = 0; i < frames && !Application::isQuitting() && !win.closeRequested(); ++i)
      runner.Frame();
    std::string shotWhy;
    const bool saved = view->Screenshot(o.screenshot, shotWhy);
    Application::NotifyQuit();
    if (!saved) {
      out << fmt::format("tarvolo: no screenshot: {}\n", shotWhy);
      return 1;
    }
    out << fmt::format("tarvolo: screenshot {} after {:g} s\n", o.screenshot, o.after);
    return 0;
  }

  using Clock = std::chrono::steady_clock;
  const auto cap =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
  auto last = Clock::now();
  // Without a frame limit the loop runs until a quit or a close request.
  for (long i = 0; !o.frames || i < *o.frames; ++i) {
    if (Application::isQuitting() || win.closeRequested()) break;
    const auto start = Clock::now();
    if (win.paused()) {
      // In the background nothing runs, as on a phone; the window's events still come in.
      win.PollEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      // Restarting the interval here keeps the time spent paused out of the next frame's step, and
      // the decrement below cancels the loop's ++i so paused passes don't use up the frame limit.
      last = Clock::now();
      --i;
      continue;
    }
    runner.Frame(std::chrono::duration<double>(start - last).count());
    last = start;
    // The wait counts from the frame's start: 10 ms of work leaves about 6.7 ms of sleep, and a
    // frame longer than 16.7 ms doesn't sleep.
    std::this_thread::sleep_until(start + cap);  // vsync may already have waited
  }
  Application::NotifyQuit();  // closing the window: quit events, saves
  return 0;
}

}  // namespace tv
