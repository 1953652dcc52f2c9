#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/HeadlessRunner.h"
#include "app/window/GameView.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Debug.h"
#include "tests/testkit/TestWorld.h"
#include "tests/testkit/XvfbDisplay.h"

namespace tv::test {

// A small game window on the tests' own display, with the game's runner driving it in a fresh
// data folder. Tests that cannot get a display are skipped, never failed.
class WindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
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

  TempDir dir;
  std::unique_ptr<GameView> view;
  std::unique_ptr<HeadlessRunner> runner;
};

}  // namespace tv::test
