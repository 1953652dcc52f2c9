/*
 * Puts a hand-built driving panel over the rig's car, feeds it finger presses, keys, tilt or a
 * held wheel, steps the rig, and checks what arrives in the car's inputs. A press goes to a
 * button, the button turns it into a value over time, and the panel combines the values and writes
 * them to the car. The chosen layout lives in shared settings and the settings tab in the
 * preferences, so a change there shows on the panel only after a step. Other tests cover which
 * controls a layout shows and the driving presets.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Slider.h"
#include "game/driving/DriveButton.h"
#include "game/driving/DriveButtons.h"
#include "platform/vehicle/JoystickControl.h"
#include "platform/vehicle/SteeringWheelControl.h"
#include "platform/vehicle/VehicleSettings.h"
#include "tests/game/driving/DrivingRig.h"

namespace tv {
namespace {

// The full driving panel over the real car. The nitro buttons carry sliders, so a test can hold
// one at a partial press.
struct DriveButtonsTest : ::testing::Test {
  test::DrivingRig rig;
  DriveButtons* panel = nullptr;
  // These have no initial value; SetUp assigns all nine before a test body reads them.
  DriveButton *gas, *gradual, *brake, *left, *right, *hand, *nos, *nosWheel, *gear;
  SteeringWheelControl* wheel = nullptr;
  JoystickControl* stick = nullptr;
  GameObject* anchor = nullptr;

  // The panel must exist first, since the button is created as its child. The x value matters
  // beyond looks: tests tell where the brake has moved by comparing it with the x of another
  // control.
  DriveButton* Make(const std::string& name, float x, KeyCode key = KeyCode::None,
                    bool withSlider = false) {
    GameObject* g = GameObject::Create(name, panel->transform);
    g->transform()->SetPosition({x, 0, 0});
    g->AddComponent<Button>();
    if (withSlider) g->AddComponent<Slider>();
    auto* b = g->AddComponent<DriveButton>();
    b->key = key;
    return b;
  }

  void SetUp() override {
    // Tests switch the layout in the shared settings and leave it switched, so each one has to
    // start by choosing touch again.
    VehicleSettings::Get().mobileController = MobileController::TouchScreen;
    {
      // The scope covers both the creation of the objects and the wiring of the panel's fields,
      // and it closes before rig.Start() runs.
      World::ConstructionScope scope;
      panel = GameObject::Create("DrivePanel")->AddComponent<DriveButtons>();
      gas = Make("Gas", 900, KeyCode::W);
      gradual = Make("GradualGas", 950);
      brake = Make("Brake", 700, KeyCode::S);
      left = Make("Left", 100, KeyCode::A);
      right = Make("Right", 250, KeyCode::D);
      hand = Make("Handbrake", 600, KeyCode::Space);
      nos = Make("Nitro", 800, KeyCode::None, true);
      nosWheel = Make("NitroWheel", 820, KeyCode::None, true);
      gear = Make("Gear", 1000);
      wheel = GameObject::Create("Wheel", panel->transform)->AddComponent<SteeringWheelControl>();
      // Starts hidden, so a later check that it is active proves the panel switched it on.
      wheel->gameObject->SetActive(false);
      stick = GameObject::Create("Joystick", panel->transform)->AddComponent<JoystickControl>();
      anchor = GameObject::Create("PostnForSteering", panel->transform);
      // No button starts at x 400, so a brake found there can only have been moved to this anchor.
      anchor->transform()->SetPosition({400, 0, 0});
      panel->gasButton = gas;
      panel->gradualGasButton = gradual;
      panel->brakeButton = brake;
      panel->leftButton = left;
      panel->rightButton = right;
      panel->handbrakeButton = hand;
      panel->NOSButton = nos;
      panel->NOSButtonSteeringWheel = nosWheel;
      panel->gearButton = gear;
      panel->steeringWheel = wheel;
      panel->joystick = stick;
      panel->PostnForSteering = anchor;
      for (const char* tab :
           {"soundbox", "musicbox", "controlbox", "soundimg", "musicimg", "controlimg"}) {
        GameObject* t = GameObject::Create(tab, panel->transform);
        if (std::string(tab) == "soundbox") panel->soundbox = t;
        if (std::string(tab) == "musicbox") panel->musicbox = t;
        if (std::string(tab) == "controlbox") panel->controlbox = t;
        if (std::string(tab) == "soundimg") panel->soundimg = t;
        if (std::string(tab) == "musicimg") panel->musicimg = t;
        if (std::string(tab) == "controlimg") panel->controlimg = t;
      }
    }
    rig.Start();
  }
  float X(DriveButton* b) const { return b->transform->position().x; }
  // Needs a button made with withSlider, which here means nos or nosWheel, because the slider is
  // used without a null check. The value is set before the press, so the press never starts from
  // an old one.
  void Hold(DriveButton* b, float slider) {
    b->GetComponent<Slider>()->SetValue(slider);
    b->OnPress(true);
  }
};

struct BoostCase {
  // Becomes part of the test name through the generator below, so it must be unique and use only
  // letters, digits and underscores.
  const char* name;
  float press;   // slider value held, below 0: released
  bool burning;  // the nitro logic runs a burn on the button
  float boost;
};

class NitroPress : public DriveButtonsTest, public ::testing::WithParamInterface<BoostCase> {};

// The boost is not a straight line from 1 to 2.5: a press of 0.3 would then give 1 + 0.3 x 1.5 =
// 1.45, but 1 is expected.
TEST_P(NitroPress, the_nitro_press_becomes_a_boost_from_1_to_2_5) {
  // Leaves nos as the panel's only nitro button, so the other one cannot affect the boost.
  panel->NOSButtonSteeringWheel = nullptr;
  nos->NosRuning = GetParam().burning;
  // A negative press skips Hold altogether, so the released case is a button that was never
  // touched.
  if (GetParam().press >= 0) Hold(nos, GetParam().press);
  rig.Steps(2);
  EXPECT_FLOAT_EQ(rig.car->boostInput, GetParam().boost);
}

INSTANTIATE_TEST_SUITE_P(Boost, NitroPress,
                         ::testing::Values(BoostCase{"full", 1, true, 2.5f},
                                           BoostCase{"partial", 0.3f, true, 1},
                                           BoostCase{"released", -1, true, 1},
                                           BoostCase{"held_without_a_burn", 1, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DriveButtonsTest, both_gas_buttons_add_up_unclamped_and_really_drive_the_car) {
  gas->OnPress(true);
  gradual->OnPress(true);
  rig.Seconds(0.2f);
  // The bounds allow a rise of 2.5 to 3.5 a second; at 3 a second, 0.2 s gives 0.6.
  EXPECT_GT(gas->input, 0.5f);
  EXPECT_LT(gas->input, 0.7f);  // the press value rises at the button sensitivity
  rig.Seconds(0.3f);
  // After 0.5 s in total both buttons have reached their top value of 1, and the panel adds them
  // without a limit: 1 + 1 = 2.
  EXPECT_FLOAT_EQ(rig.car->gasInput, 2);
  rig.Seconds(1);
  EXPECT_GT(rig.car->speed(), 10);
  gas->OnPress(false);
  rig.Seconds(0.1f);
  EXPECT_LT(gas->input, 1);  // and falls at the button gravity
}

TEST_F(DriveButtonsTest, tilt_steers_with_the_device_and_moves_the_brake_to_the_left_button) {
  VehicleSettings::Get().mobileController = MobileController::Gyro;
  VehicleSettings::Get().gyroSensitivity = 1;
  Input::FeedAcceleration({0.5f, 0, 0});
  rig.Steps(2);
  // The tilt of 0.5 times the sensitivity of 1.
  EXPECT_FLOAT_EQ(rig.car->steerInput, 0.5f);
  // 100 is the x given to the left button in SetUp, which this layout hides.
  EXPECT_FLOAT_EQ(X(brake), 100);
  EXPECT_FALSE(left->gameObject->activeSelf());
  EXPECT_FALSE(right->gameObject->activeSelf());
  EXPECT_FALSE(stick->gameObject->activeSelf());
  EXPECT_TRUE(nos->gameObject->activeSelf());  // the test car has nitro
}

TEST_F(DriveButtonsTest, each_layout_shows_its_own_controls) {
  VehicleSettings::Get().mobileController = MobileController::SteeringWheel;
  rig.Steps(1);
  EXPECT_TRUE(wheel->gameObject->activeSelf());
  EXPECT_FLOAT_EQ(X(brake), 400);
  EXPECT_FALSE(left->gameObject->activeSelf());
  EXPECT_TRUE(nosWheel->gameObject->activeSelf());
  wheel->Hold(-0.5f);
  rig.Steps(1);
  EXPECT_FLOAT_EQ(rig.car->steerInput, -0.5f);

  // This step is needed for the touch check below: it takes the brake away from 400, so finding it
  // there again shows that the touch layout moved it back.
  VehicleSettings::Get().mobileController = MobileController::Gyro;
  rig.Steps(1);
  EXPECT_FLOAT_EQ(X(brake), 100);
  EXPECT_FALSE(wheel->gameObject->activeSelf());

  VehicleSettings::Get().mobileController = MobileController::TouchScreen;
  rig.Steps(1);
  EXPECT_TRUE(left->gameObject->activeSelf());
  EXPECT_TRUE(right->gameObject->activeSelf());
  EXPECT_FLOAT_EQ(X(brake), 400);  // back beside the steering place
  right->OnPress(true);
  // A touch button's value climbs over time, so the full steer of 1 needs longer than a step or
  // two.
  rig.Seconds(0.5f);
  EXPECT_FLOAT_EQ(rig.car->steerInput, 1);

  // A car without nitro hides the layout's nitro button.
  rig.car->useNOS = false;
  rig.Steps(2);
  EXPECT_FALSE(nos->gameObject->activeSelf());
}

TEST_F(DriveButtonsTest, a_non_interactable_button_reads_0_under_a_finger) {
  gas->OnPress(true);
  // Switched off after the press has begun, so the test covers a finger already down. An
  // interactable gas button would read 1 after the same half second.
  gas->GetComponent<Button>()->interactable = false;
  rig.Seconds(0.5f);
  EXPECT_FLOAT_EQ(gas->input, 0);
  EXPECT_FALSE(gas->pressing);
  EXPECT_FLOAT_EQ(rig.car->gasInput, 0);
}

TEST_F(DriveButtonsTest, settings_tabs_follow_box_and_an_unknown_box_leaves_them) {
  // 7 belongs to no tab. The boxes were created active and must all stay so.
  PlayerPrefs::SetInt("box", 7);
  rig.Steps(1);
  for (auto* t : {&panel->soundbox, &panel->musicbox, &panel->controlbox})
    EXPECT_TRUE((*t)->activeSelf());
  panel->music();
  rig.Steps(1);
  EXPECT_EQ(PlayerPrefs::GetInt("box"), 2);
  EXPECT_FALSE(panel->soundbox->activeSelf());
  EXPECT_TRUE(panel->musicbox->activeSelf());
  EXPECT_TRUE(panel->musicimg->activeSelf());
  EXPECT_FALSE(panel->controlimg->activeSelf());
  // The same unknown value after a real choice: the music tab must stay as it was, which rules out
  // a fallback that shows everything again.
  PlayerPrefs::SetInt("box", 7);
  rig.Steps(1);
  EXPECT_TRUE(panel->musicbox->activeSelf());
  EXPECT_FALSE(panel->soundbox->activeSelf());
}

TEST_F(DriveButtonsTest, out_of_range_control_choices_change_nothing) {
  panel->SetContolles(1);
  EXPECT_EQ(VehicleSettings::Get().mobileController, MobileController::SteeringWheel);
  EXPECT_EQ(PlayerPrefs::GetInt("cnt"), 1);
  // Each call is just past its own accepted range: SetMobileController takes 3 but not 4, and
  // SetContolles does not take 3. Both the layout and the stored cnt must keep the earlier choice.
  panel->SetMobileController(4);
  panel->SetContolles(3);
  EXPECT_EQ(VehicleSettings::Get().mobileController, MobileController::SteeringWheel);
  EXPECT_EQ(PlayerPrefs::GetInt("cnt"), 1);
  panel->SetMobileController(3);
  EXPECT_EQ(VehicleSettings::Get().mobileController, MobileController::Joystick);
  // The two operations number the layouts differently: 1 is tilt here but the steering wheel in
  // SetContolles, so their arguments cannot be swapped.
  panel->SetMobileController(1);
  EXPECT_EQ(VehicleSettings::Get().mobileController, MobileController::Gyro);
}

TEST_F(DriveButtonsTest, a_car_out_of_the_players_hands_gets_nothing_written) {
  rig.car->canControl = false;
  gas->OnPress(true);
  rig.Seconds(0.5f);
  // The panel still works out its own gas value; only the write to the car is held back.
  EXPECT_FLOAT_EQ(panel->gasInput, 1);
  EXPECT_FLOAT_EQ(rig.car->gasInput, 0);
  rig.car->canControl = true;
  // The finger is still down and control is back, so this flag alone has to keep the gas from the
  // car.
  rig.car->externalController = true;
  rig.Steps(1);
  EXPECT_FLOAT_EQ(rig.car->gasInput, 0);
}

// With an event trigger on the button, a key raises the finger's press and release events, so
// what the scene bound to them (the pedal flag here) follows the key too.
TEST_F(DriveButtonsTest, a_key_raises_the_press_and_release_events_bound_on_its_button) {
  auto* trigger = gas->gameObject->AddComponent<EventTrigger>();
  // Bindings find their operation by name, so these strings must match the names DriveButton
  // registers, odd capitals included. The Value is the argument passed when the event fires.
  trigger->PointerDown.AddPersistent(gas, "OnPress", Value(true));
  trigger->PointerDown.AddPersistent(gas, "Onpressing");
  trigger->PointerUp.AddPersistent(gas, "OnPress", Value(false));
  trigger->PointerUp.AddPersistent(gas, "OnReleasing");
  Input::FeedKey(KeyCode::W, true);
  rig.Seconds(0.5f);
  EXPECT_TRUE(gas->gasPressed);
  EXPECT_FLOAT_EQ(rig.car->gasInput, 1);
  Input::FeedKey(KeyCode::W, false);
  rig.Steps(2);
  EXPECT_FALSE(gas->gasPressed);
  EXPECT_FALSE(gas->pressing);
}

// Unlike the test above, no event trigger is attached, so here the key has to press the button
// directly.
TEST_F(DriveButtonsTest, keys_are_fingers_on_their_buttons_and_steer_the_wheel_layout) {
  Input::FeedKey(KeyCode::W, true);
  rig.Seconds(0.5f);
  EXPECT_TRUE(gas->pressing);
  EXPECT_FLOAT_EQ(rig.car->gasInput, 1);
  Input::FeedKey(KeyCode::W, false);
  rig.Steps(2);
  EXPECT_FALSE(gas->pressing);

  VehicleSettings::Get().mobileController = MobileController::SteeringWheel;
  // The left button is hidden in this layout, yet its key still steers. Full lock comes within two
  // steps, while the return to 0 is given a second.
  Input::FeedKey(KeyCode::A, true);
  rig.Steps(2);
  EXPECT_FLOAT_EQ(rig.car->steerInput, -1);
  Input::FeedKey(KeyCode::A, false);
  rig.Seconds(1);
  EXPECT_FLOAT_EQ(rig.car->steerInput, 0);

  VehicleSettings::Get().mobileController = MobileController::Joystick;
  Input::FeedKey(KeyCode::D, true);
  rig.Steps(2);
  EXPECT_FLOAT_EQ(panel->joystickInput, 1);
}

TEST_F(DriveButtonsTest, off_mobile_the_panel_hides_its_controls_for_good) {
  VehicleSettings::Get().controllerType = ControllerType::Keyboard;
  DriveButtons* second;
  DriveButton* b;
  {
    World::ConstructionScope scope;
    // A new panel is needed because the fixture's own has already started with the mobile
    // controls. The button is not its child, so it can be hidden only through the gasButton field.
    second = GameObject::Create("KeyboardPanel")->AddComponent<DriveButtons>();
    b = GameObject::Create("Gas2")->AddComponent<DriveButton>();
    second->gasButton = b;
  }
  rig.Steps(1);
  EXPECT_FALSE(b->gameObject->activeSelf());
  EXPECT_FALSE(second->enabled());
  // SetUp resets the layout but not the controller type, so it is put back here. A failed EXPECT
  // does not end the test, so this line is still reached.
  VehicleSettings::Get().controllerType = ControllerType::Mobile;
}

TEST_F(DriveButtonsTest, driving_presets_set_the_top_speed) {
  struct Case {
    void (DriveButtons::*op)();
    BehaviorType type;
    float kmh;
  };
  // No step runs between the call and the checks, so a preset must change the setting and the car
  // at once. Going from 120 to 80 shows that a preset can lower the top speed as well as raise it.
  for (Case c : {Case{&DriveButtons::contrlchangecustom, BehaviorType::Custom, 100},
                 Case{&DriveButtons::contrlchangefun, BehaviorType::Fun, 120},
                 Case{&DriveButtons::contrlchangedrift, BehaviorType::Drift, 80},
                 Case{&DriveButtons::contrlchangerace, BehaviorType::Racing, 200}}) {
    (panel->*c.op)();
    EXPECT_EQ(VehicleSettings::Get().behaviorType, c.type);
    EXPECT_FLOAT_EQ(rig.car->maxspeed, c.kmh);
  }
}

}  // namespace
}  // namespace tv
