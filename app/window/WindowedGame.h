#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/window/GameWindow.h"

namespace tv {

class HeadlessRunner;

struct WindowedGameOptions {
  GameWindow::Options window;
  std::string scene;           // empty: the start scene
  std::optional<long> frames;  // stop after that many frames; none: until closed
  std::string screenshot;      // save the picture after `after` seconds of game time, then quit
  double after = 0;
  std::string script;  // play this QA script in the window instead of the game
  std::string dataDir;
  std::optional<uint32_t> seed;
  int fps = 60;
  bool offlineOk = false;  // no network: the connectivity gate logs instead of freezing
  // Set: the autopilot's demo runs in the window instead of the game. It gets the started runner
  // and a call to make after every frame, which is false once the window wants to close (or the
  // screenshot has been taken); it returns the exit code.
  std::function<int(HeadlessRunner&, const std::function<bool()>& afterFrame)> demo;
};

// The game in a window. Paced by the real clock (60 FPS at most); a screenshot run or a script
// moves the game clock 1/fps per frame instead, so what it shows does not depend on the machine.
// Returns the exit code as the headless game does, or kNoWindow when no window could be opened
// (the reason in `why`), so the caller can run headless instead.
constexpr int kNoWindow = -1;
int RunWindowedGame(const WindowedGameOptions& options, std::ostream& out, std::string& why);

}  // namespace tv
