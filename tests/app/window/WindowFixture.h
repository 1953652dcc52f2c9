#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/HeadlessRunner.h"
#include "app/ui/UiLayout.h"
#include "app/window/GameView.h"
#include "engine/core/GameObject.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Debug.h"
#include "tests/testkit/TestWorld.h"
#include "tests/testkit/XvfbDisplay.h"

namespace tv::test {

// A UI object's box on screen, in window pixels, rows from the top.
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int cx() const { return (x0 + x1) / 2; }
  int cy() const { return (y0 + y1) / 2; }
};

// A small game window on the tests' own display, with the game's runner driving it in a fresh
// data folder. Tests that cannot get a display are skipped, never failed.
class WindowFixture : public ::testing::Test {
 protected:
  // `silent`: the game's sound goes to SDL's dummy driver (unless the caller chose one).
  explicit WindowFixture(bool silent = false) : silent_(silent) {}
  void SetUp() override {
    if (silent_ && !std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!XvfbDisplay::Get().available())
      GTEST_SKIP() << "no display for window tests: " << XvfbDisplay::Get().why();
    OpenWindow();
  }
  // Opens (again, after CloseWindow) a 640x360 window with a started world.
  void OpenWindow() {
    Debug::SetStderr(false);
    DataFolder::Set(dir.path());
    GameWindow::Options o;
    o.width = 640;
    o.height = 360;
    std::string why;
    view = GameView::Open(o, why);
    ASSERT_TRUE(view) << why;
    runner = std::make_unique<HeadlessRunner>(60, 1);
    view->Attach(*runner, true);
    runner->StartWorld();
  }
  void CloseWindow() {
    runner.reset();
    view.reset();
  }
  void TearDown() override {
    CloseWindow();
    Debug::SetStderr(true);
  }
  void Seconds(double s) { runner->RunFrames(std::lround(s * runner->fps())); }
  // The last frame's pixels into a picture type with `w`, `h` and `px` (RGB rows from the top).
  template <class Picture>
  Picture Grab() {
    Picture p;
    p.px = view->renderer().ReadPixels(p.w, p.h);
    return p;
  }

  // Where the last frame laid out an active UI object.
  bool BoxOf(GameObject* go, Box& b) {
    for (const UiItem& it : view->ui().layout().items())
      if (it.go == go && go->activeInHierarchy()) {
        const int h = view->window().drawableHeight();
        b = {static_cast<int>(it.box.x0), h - static_cast<int>(it.box.y1),
             static_cast<int>(it.box.x1), h - static_cast<int>(it.box.y0)};
        return true;
      }
    return false;
  }
  // A left mouse click in the middle of a box, through the window's own event queue.
  void Click(const Box& b) {
    for (bool down : {true, false}) {
      SDL_Event e{};
      e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = b.cx();
      e.button.y = b.cy();
      e.button.windowID = SDL_GetWindowID(view->window().sdl());
      SDL_PushEvent(&e);
      Seconds(0.05);
    }
  }
  // With TV_KEEP_SHOTS set to a folder, the picture on screen is kept there to look at.
  void Keep(const char* name) {
    if (const char* keep = std::getenv("TV_KEEP_SHOTS")) {
      std::string why;
      view->Screenshot(std::string(keep) + "/" + name + ".png", why);
    }
  }

  TempDir dir;
  std::unique_ptr<GameView> view;
  std::unique_ptr<HeadlessRunner> runner;
  bool silent_ = false;
};

}  // namespace tv::test
