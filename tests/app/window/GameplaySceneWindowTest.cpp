// The three on-foot gameplay scenes in a real window: each starts on foot in its own surroundings
// (the town's brick and stone blocks, the stunt park's orange ramps, the circuit's grass and
// kerbs), and getting into the car shows the red car in front of the camera.
#include <gtest/gtest.h>

#include <cmath>

#include "app/HeadlessRunner.h"
#include "app/window/GameView.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Debug.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/gameplay/LapTimer.h"
#include "game/gameplay/ScenesController.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/testkit/TestWorld.h"
#include "tests/testkit/XvfbDisplay.h"

namespace tv::test {
namespace {

struct Shot {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  template <class F>
  float Share(F&& f) const {
    int n = 0;
    for (size_t i = 0; i + 2 < px.size(); i += 3)
      if (f(px[i], px[i + 1], px[i + 2])) ++n;
    return static_cast<float>(n) / static_cast<float>(w * h);
  }
};

bool Brick(int r, int g, int b) { return r > 90 && r < 200 && r > g * 1.5 && r > b * 1.8; }
bool Orange(int r, int g, int b) { return r > 180 && g > 90 && g < 190 && b < 90; }
bool Green(int r, int g, int b) { return g > 70 && g > r * 1.4 && g > b * 1.4; }
bool CarRed(int r, int g, int b) { return r > 90 && r > 2 * g && r > 2 * b; }
bool Sky(int r, int, int b) { return b > 150 && b > r + 40; }
bool Light(int r, int g, int b) { return r > 190 && g > 190 && b > 190; }

class GameplaySceneWindowTest : public WindowFixture {
 protected:
  Shot Take() { return Grab<Shot>(); }
};

TEST_F(GameplaySceneWindowTest, each_scene_starts_on_foot_in_its_own_surroundings_then_drives) {
  struct Case {
    const char* scene;
    int mode;
    bool (*look)(int, int, int);
    float share;
  };
  for (const Case& c : {Case{"OpenWorldNew", 2, Brick, 0.005f}, Case{"Stunt", 4, Orange, 0.002f},
                        Case{"Racing", 5, Green, 0.01f}}) {
    SCOPED_TRACE(c.scene);
    PlayerPrefs::SetInt("Mode", c.mode);
    PlayerPrefs::SetInt("timing", 0);
    ASSERT_TRUE(runner->LoadScene(c.scene));
    Seconds(4);  // the start-up switch to walking is over
    ASSERT_TRUE(ScenesController::Instance);
    EXPECT_TRUE(ScenesController::Instance->isTPSChar);
    const Shot foot = Take();
    EXPECT_GT(foot.Share(Sky), 0.05f);  // the sky above
    EXPECT_GT(foot.Share(c.look), c.share);
    EXPECT_EQ(view->renderer().stats().glErrors, 0);

    ScenesController::Instance->SetControls(true);
    Seconds(2);
    EXPECT_FALSE(ScenesController::Instance->isTPSChar);
    const Shot car = Take();
    EXPECT_GT(car.Share(CarRed), 0.01f);
  }
}

// At the far end of the stunt park's run-in the loop stands up ahead, striped, against the sky;
// on the circuit the lap clock comes up once the car crosses the start line.
TEST_F(GameplaySceneWindowTest, the_loop_stands_ahead_of_its_run_in_and_the_lap_clock_comes_up) {
  auto drive = [&](const char* scene, int mode) {
    PlayerPrefs::SetInt("Mode", mode);
    PlayerPrefs::SetInt("timing", 0);
    EXPECT_TRUE(runner->LoadScene(scene));
    Seconds(4);
    ScenesController::Instance->SetControls(true);
    Seconds(2);
    return ScenesController::Instance->tempCar.get();
  };
  {
    SCOPED_TRACE("Stunt");
    GameObject* car = drive("Stunt", 4);
    ASSERT_TRUE(car);
    GameObject* start = GameObject::Find("LoopStart");
    ASSERT_TRUE(start);
    car->transform()->SetPositionAndRotation(start->transform()->position(),
                                             start->transform()->rotation());
    car->GetComponent<Rigidbody>()->SetVelocity(Vector3(0));
    Seconds(1.5);
    const Shot with = Take();
    GameObject::Find("Loop")->SetActive(false);
    Seconds(0.1);
    const Shot without = Take();
    EXPECT_GT(with.Share(Orange) - without.Share(Orange), 0.0006f);
    EXPECT_GT(without.Share(Sky) - with.Share(Sky), 0.004f);  // it stands against the sky
    EXPECT_EQ(view->renderer().stats().glErrors, 0);
  }
  {
    SCOPED_TRACE("Racing");
    ASSERT_TRUE(drive("Racing", 5));
    LapTimer* timer = FindObjectOfType<LapTimer>();
    ASSERT_TRUE(timer);
    const Shot before = Take();
    timer->Passed(0);  // over the line (the gates themselves are the unit tests')
    Seconds(1.2);
    const Shot after = Take();
    EXPECT_EQ(timer->TimeText->text.substr(0, 5), "0:01.");
    EXPECT_GT(after.Share(Light) - before.Share(Light), 0.001f);  // "LAP 1", the clock, best
  }
}

}  // namespace
}  // namespace tv::test
