#include <gtest/gtest.h>

#include <string>

#include "content/Game.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

// Every scene of the build list, one after the other in one run as a player meets them, plays
// a few seconds headless without one error line. Gameplay scenes get the mode their menu sets.
TEST(BuildListScenesTest, every_scene_loads_and_plays_a_few_seconds_without_an_error) {
  test::TestWorld tw({.installGame = true});
  StartGame();
  tw.StepFrames(2);
  for (const std::string& name : GameSceneNames()) {
    SCOPED_TRACE(name);
    const int mode = name == "MainGameScene"  ? 1
                     : name == "OpenWorldNew" ? 2
                     : name == "Stunt"        ? 3
                     : name == "Racing"       ? 5
                                              : 0;
    PlayerPrefs::SetInt("Mode", mode);
    tw.logs().Clear();
    tw.LoadScene(name);
    ASSERT_TRUE(SceneManager::GetSceneByName(name));
    tw.StepSeconds(3);
    for (const auto& [level, line] : tw.logs().lines())
      if (level == LogLevel::Error) ADD_FAILURE() << line;
  }
}

}  // namespace
}  // namespace tv
