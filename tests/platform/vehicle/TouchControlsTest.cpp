/*
 * Feeds pointer positions straight into the on-screen steering wheel and joystick, and a driving
 * car into the camera, then checks what they report. Letting go only starts the spring back, so
 * those tests step frames before expecting zero.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/JoystickControl.h"
#include "platform/vehicle/SteeringWheelControl.h"
#include "tests/platform/vehicle/CarTestRig.h"

namespace tv {
namespace {

TEST(TouchControls, steering_wheel_turns_with_the_finger_and_springs_back_on_release) {
  test::TestWorld tw;
  GameObject* go = GameObject::Create("SteeringWheel");
  go->transform()->SetPosition({200, 200, 0});
  auto* wheel = go->AddComponent<SteeringWheelControl>();
  // Finger on the wheel's top, dragged clockwise a quarter turn to its right side.
  wheel->OnPointerDown({200, 300});
  // The wheel's centre is at (200, 200), so the finger goes from straight above through 45 degrees
  // to straight right, and the two moves add up to 90.
  wheel->OnDrag({270, 270});
  wheel->OnDrag({300, 200});
  EXPECT_NEAR(wheel->angle(), 90.0f, 0.5f);
  EXPECT_NEAR(wheel->input(), 90.0f / wheel->maximumSteeringAngle, 1e-3f);
  tw.StepFrames(30);
  EXPECT_NEAR(wheel->angle(), 90.0f, 0.5f);  // held: it stays
  wheel->OnPointerUp();
  tw.StepFrames(3);
  EXPECT_GT(wheel->angle(), 0.0f);
  EXPECT_LT(wheel->angle(), 90.0f);
  tw.StepFrames(30);
  EXPECT_EQ(wheel->input(), 0.0f);
}

TEST(TouchControls, steering_wheel_stops_at_full_lock) {
  test::TestWorld tw;
  auto* wheel = GameObject::Create("SteeringWheel")->AddComponent<SteeringWheelControl>();
  wheel->OnPointerDown({0, 100});
  for (int i = 0; i < 12; ++i) {  // three full turns anticlockwise
    // Starts from the top at 90 degrees and adds a quarter turn each time, so the first drag lands
    // at 180 degrees, (-100, 0).
    const float a = glm::radians(90.0f + 90.0f * static_cast<float>(i + 1));
    wheel->OnDrag({100 * std::cos(a), 100 * std::sin(a)});
  }
  EXPECT_EQ(wheel->input(), -1.0f);
}

TEST(TouchControls, joystick_reads_the_drag_within_its_circle_and_springs_back) {
  test::TestWorld tw;
  auto* stick = GameObject::Create("Joystick")->AddComponent<JoystickControl>();
  stick->OnPointerDown({500, 100});
  // The offset counts from where the finger went down: 40 reads as 0.5, so full deflection is at
  // 80, and the later 400 is held at 1.
  stick->OnDrag({540, 100});
  EXPECT_NEAR(stick->horizontal(), 0.5f, 1e-4f);
  stick->OnDrag({900, 100});
  EXPECT_NEAR(stick->horizontal(), 1.0f, 1e-4f);
  stick->OnPointerUp();
  tw.StepFrames(60);
  EXPECT_EQ(stick->horizontal(), 0.0f);
}

TEST(TouchControls, car_camera_follows_its_car_and_cycles_its_views) {
  test::CarTestRig rig;
  auto* cam = GameObject::Create("KrovCam")->AddComponent<CarCamera>();
  cam->SetTarget(rig.car);
  const Vector3 car = rig.car->transform->position();
  // No frame has run since SetTarget, so the camera must already be in place at once.
  EXPECT_NEAR(Distance(cam->transform->position(), car),
              std::hypot(cam->chaseDistance, cam->chaseHeight), 0.3f);
  EXPECT_LT(cam->transform->position().z, car.z);  // behind it
  cam->ChangeCamera();
  EXPECT_EQ(cam->cameraMode, CarCameraMode::Near);
  cam->ChangeCamera();
  cam->ChangeCamera();
  EXPECT_EQ(cam->cameraMode, CarCameraMode::Top);
  cam->ChangeCamera();
  EXPECT_EQ(cam->cameraMode, CarCameraMode::Chase);
  // Disabled, it stays put while the car drives off.
  cam->SetEnabled(false);
  const Vector3 at = cam->transform->position();
  rig.Inputs(1, 0, 0, 0);
  rig.Steps(100);
  EXPECT_EQ(cam->transform->position(), at);
  cam->SetEnabled(true);
  // The gas is still down, so the camera has to catch up with a moving car.
  rig.Steps(200);
  EXPECT_LT(Distance(cam->transform->position(), rig.car->transform->position()), 12.0f);
}

}  // namespace
}  // namespace tv
