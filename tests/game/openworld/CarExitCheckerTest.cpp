/*
 * Checks that the button for leaving a car is unusable while something solid stands where the
 * driver would step out. The fixture parks a kinematic car whose child trigger box carries the
 * checker, and registers the button with ScenesController, through which the checker reaches it.
 * Tests place tagged boxes on the spot, run a few frames so that physics can report the overlap,
 * and read the button's interactable flag.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "game/gameplay/ScenesController.h"
#include "game/openworld/CarExitChecker.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

struct CarExitCheckerTest : ::testing::Test {
  test::TestWorld tw;
  Button* exitButton = nullptr;
  GameObject* car = nullptr;

  void SetUp() override {
    GameObject* sc = GameObject::Create("ScenesController");
    GameObject* btn = GameObject::Create("CarExitButton");
    exitButton = btn->AddComponent<Button>();
    sc->AddComponent<ScenesController>()->CarExitButton = btn;
    // A parked car: its body, and the exit spot 1.5 m to its left.
    car = GameObject::Create("Car");
    car->transform()->SetPosition({0, 0.5f, 0});
    car->AddComponent<Rigidbody>()->SetIsKinematic(true);
    car->AddComponent<BoxCollider>()->SetSize({1.8f, 1, 4});
    GameObject* exit = GameObject::Create("ExitPoint", car->transform());
    // The spot is 0.8 m wide around x = -1.6, so it spans -2.0 to -1.2. The car's body ends at
    // -0.9, which keeps it clear of its own trigger.
    exit->transform()->SetLocalPosition({-1.6f, 0, 0});
    auto* t = exit->AddComponent<BoxCollider>();
    t->SetSize({0.8f, 1, 0.8f});
    t->SetIsTrigger(true);
    exit->AddComponent<CarExitChecker>();
  }
  GameObject* Obstacle(const std::string& tag, const Vector3& pos) {
    GameObject* go = GameObject::Create(tag + "Thing");
    go->SetTag(tag);
    go->transform()->SetPosition(pos);
    go->AddComponent<BoxCollider>()->SetSize({0.5f, 2, 0.5f});
    return go;
  }
};

TEST_F(CarExitCheckerTest, only_obstacle_tags_at_the_exit_spot_block_the_exit_button) {
  struct Case {
    const char* tag;
    bool blocks;
  };
  // Just the first two tags block. The others stand in the same place with the same box, so the
  // tag is the sole difference.
  for (const Case& c : {Case{"Getdamge", true}, Case{"Hurdle", true}, Case{"Pet", false},
                        Case{"Untagged", false}, Case{"Traffic", false}}) {
    SCOPED_TRACE(c.tag);
    exitButton->interactable = true;
    GameObject* o = Obstacle(c.tag, {-1.6f, 1, 0});
    tw.StepFrames(3);
    EXPECT_EQ(exitButton->interactable, !c.blocks);
    Destroy(o);
    tw.StepFrames(3);
    EXPECT_TRUE(exitButton->interactable);
  }
}

TEST_F(CarExitCheckerTest,
       parked_against_a_wall_the_button_stays_unusable_until_the_car_moves_away) {
  // The wall spans x from -2.15 to -1.65, overlapping the spot but not the car, and its 20 m
  // length runs along the car's side.
  Obstacle("Hurdle", {-1.9f, 1, 0})->GetComponent<BoxCollider>()->SetSize({0.5f, 2, 20});
  tw.StepFrames(3);
  EXPECT_FALSE(exitButton->interactable);
  exitButton->interactable = true;  // something else turned it on: the next step blocks it again
  tw.StepFrames(2);
  EXPECT_FALSE(exitButton->interactable);
  // The exit spot is a child of the car, so it moves along to x = 8.4, clear of the wall.
  car->transform()->SetPosition({10, 0.5f, 0});
  tw.StepFrames(3);
  EXPECT_TRUE(exitButton->interactable);
}

TEST_F(CarExitCheckerTest, an_obstacle_still_there_blocks_again_after_another_one_left) {
  // At z = 0.2 and -0.2 both boxes reach into the spot, which spans -0.4 to 0.4. Removing one must
  // not free the button while the other remains.
  GameObject* a = Obstacle("Getdamge", {-1.6f, 1, 0.2f});
  Obstacle("Hurdle", {-1.6f, 1, -0.2f});
  tw.StepFrames(3);
  EXPECT_FALSE(exitButton->interactable);
  Destroy(a);
  tw.StepFrames(3);
  EXPECT_FALSE(exitButton->interactable);
}

TEST_F(CarExitCheckerTest, without_an_exit_button_nothing_happens) {
  // The checker has no button to act on, so the real one keeps its state and no error may be
  // logged.
  ScenesController::Instance->CarExitButton = nullptr;
  Obstacle("Hurdle", {-1.6f, 1, 0});
  tw.StepFrames(3);
  EXPECT_TRUE(exitButton->interactable);
  EXPECT_EQ(tw.logs().ErrorCount(), 0);
}

}  // namespace
}  // namespace tv
