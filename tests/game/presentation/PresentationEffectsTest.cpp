/*
 * Runs the small visual effects of the game in a test world and compares what they did after a
 * given time with their rates. Most tests build an object, add the effect, step the world at a
 * fixed frame time and read back a material, rotation, text or active state. Where an effect reads
 * its references on waking, the object is built inside a construction scope or kept inactive until
 * the fields are set. Tolerances leave room for a frame or two, since it depends on the effect
 * whether its first frame already counts.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/gameplay/ScenesController.h"
#include "game/presentation/Animationtexture.h"
#include "game/presentation/Example.h"
#include "game/presentation/Rotate.h"
#include "game/presentation/RotateItself.h"
#include "game/presentation/RotateObject.h"
#include "game/presentation/TextTypeWritingEffect.h"
#include "game/presentation/animationEvent.h"
#include "game/presentation/disableWhenActive.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/CarController.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

// A fixed step makes the runs repeatable: half a second is 30 frames.
constexpr float kDt = 1.0f / 60.0f;

struct PresentationTest : ::testing::Test {
  test::TestWorld tw;
  MeshRenderer* Renderer(const std::string& name) {
    GameObject* go = GameObject::Create(name);
    auto* r = go->AddComponent<MeshRenderer>();
    // The material is named after the object, so tests read the changes back from a material made
    // for this renderer.
    r->SetSharedMaterial(Material(name + "Mat"));
    return r;
  }
};

TEST_F(PresentationTest,
       a_fifty_character_text_types_in_five_seconds_and_its_button_shows_at_three) {
  GameObject* ok = GameObject::Create("Ok");
  ok->SetActive(false);
  TextTypeWritingEffect* fx = nullptr;
  Text* text = nullptr;
  {
    World::ConstructionScope scope;  // the text is in place before the effect wakes
    GameObject* go = GameObject::Create("Story");
    text = go->AddComponent<Text>();
    text->text = std::string(50, 'a');
    fx = go->AddComponent<TextTypeWritingEffect>();
    fx->Ok = ok;
  }
  // The effect has taken the full text over into story on waking. The visible text is then typed
  // out from there, so adding the text after the effect would leave nothing to type.
  EXPECT_EQ(fx->story.size(), 50u);
  // 50 characters in 5 seconds is one per 0.1 s, so after 0.5 s there are 5, or 6 if the first one
  // appears at once.
  tw.StepSeconds(0.5f, kDt);
  EXPECT_GE(text->text.size(), 5u);
  EXPECT_LE(text->text.size(), 6u);
  // Brings the time to 2.95 s, just short of the button's 3 s; the next step passes it at 3.05 s.
  tw.StepSeconds(2.45f, kDt);
  EXPECT_FALSE(ok->activeSelf());
  tw.StepSeconds(0.1f, kDt);
  EXPECT_TRUE(ok->activeSelf());  // at 3 s, long before the text is done
  EXPECT_LT(text->text.size(), 50u);
  // 5.15 s in all, a little over the 5 s the text needs.
  tw.StepSeconds(2.1f, kDt);
  EXPECT_EQ(text->text, std::string(50, 'a'));
}

// The flags name the properties that the given type is expected to move; the others must keep
// their defaults.
struct AnimCase {
  int type;
  bool offset, rotation, metallic, gloss;
};

class MaterialEffects : public PresentationTest, public ::testing::WithParamInterface<AnimCase> {};

TEST_P(MaterialEffects, each_type_runs_its_own_effect_and_a_mixed_value_runs_all_four) {
  const AnimCase& c = GetParam();
  MeshRenderer* r = Renderer("Sign");
  auto* fx = r->gameObject->AddComponent<Animationtexture>();
  fx->AnimType = c.type;
  fx->Animationspeed = {-0.5f, 0, 0};
  tw.StepSeconds(0.5f, kDt);
  // Read after the run, because the effect has been changing the renderer's material all along.
  const Material m = r->sharedMaterial();
  EXPECT_EQ(m.GetTextureOffset("_MainTex").x != 0, c.offset);
  EXPECT_EQ(r->transform->eulerAngles() != Vector3(0, 0, 0), c.rotation);
  EXPECT_EQ(m.GetFloat("_Metallic") != 0, c.metallic);
  // Glossiness starts at 0.5 and not at 0 like the other values, so a change means leaving 0.5.
  EXPECT_EQ(m.GetFloat("_Glossiness") != 0.5f, c.gloss);
}

// The types look like bit flags but do not combine like them: 3 is not types 1 and 2 together but
// runs all four effects, as does 0.
INSTANTIATE_TEST_SUITE_P(Types, MaterialEffects,
                         ::testing::Values(AnimCase{1, true, false, false, false},
                                           AnimCase{2, false, true, false, false},
                                           AnimCase{4, false, false, true, false},
                                           AnimCase{8, false, false, false, true},
                                           AnimCase{3, true, true, true, true},
                                           AnimCase{0, true, true, true, true}));

TEST_F(PresentationTest, the_scroll_offset_after_two_seconds_and_the_emission_pulse) {
  MeshRenderer* r = Renderer("Road");
  auto* fx = r->gameObject->AddComponent<Animationtexture>();
  fx->AnimType = 1;
  fx->ChangeEmmission = true;
  fx->startColor = Color(0, 0, 0, 1);
  fx->endColor = Color(1, 0.5f, 0, 1);
  // Start gets a frame of its own, so the two seconds below are measured on an effect that is
  // already running.
  tw.StepFrames(1, kDt);  // Start
  tw.StepSeconds(2.0f, kDt);
  // Animationspeed is left as it comes: -1.0 after two seconds means -0.5 a second. The tolerance
  // of 0.02 is about two frames of scrolling.
  EXPECT_NEAR(fx->uvOffset.x, -1.0f, 0.02f);
  EXPECT_NEAR(r->sharedMaterial().GetTextureOffset("_MainTex").x, -1.0f, 0.02f);
  // Two seconds at speed 1: the ping-pong is back near 0 (dark); one more half second: half lit.
  EXPECT_LT(r->sharedMaterial().GetColor("_EmissionColor").r, 0.05f);
  // At 2.5 s the ping-pong has gone 0, 1, 0 and is halfway up again, so red is halfway between 0
  // and 1.
  tw.StepSeconds(0.5f, kDt);
  EXPECT_NEAR(r->sharedMaterial().GetColor("_EmissionColor").r, 0.5f, 0.03f);
}

TEST_F(PresentationTest, plain_scroller_sets_an_absolute_offset_and_skips_a_bad_material_index) {
  MeshRenderer* r = Renderer("Belt");
  auto* ex = r->gameObject->AddComponent<Example>();
  tw.StepSeconds(2.0f, kDt);
  // The speed is not set here either; an offset of 1.0 after two seconds means 0.5 a second.
  EXPECT_NEAR(r->materials()[0].GetTextureOffset("_MainTex").x, 1.0f, 0.02f);
  ex->Material = 5;  // from data: no such material, nothing happens
  tw.StepFrames(2, kDt);
}

TEST_F(PresentationTest, rotators_turn_at_their_rates) {
  auto* spin = GameObject::Create("Spin")->AddComponent<RotateObject>();
  GameObject* tilted = GameObject::Create("Tilted");
  tilted->transform()->SetEulerAngles({20, 0, 10});
  tilted->AddComponent<Rotate>();
  // RotateObject already turns in this first frame, which is why its expected angle below has one
  // more kDt: 10 * (0.5 + 1/60) is about 5.17 degrees.
  tw.StepFrames(1, kDt);
  tw.StepSeconds(0.5f, kDt);
  EXPECT_NEAR(spin->transform->eulerAngles().y, 10 * (0.5f + kDt), 0.2f);
  const Vector3 e = tilted->transform()->eulerAngles();
  // The tolerance of 2 degrees takes in one extra frame, which at this rate is about 1.7 degrees.
  EXPECT_NEAR(e.y, 100 * 0.5f, 2.0f);  // 100 degrees a second about the vertical
  // The tilt must survive the turning. A turn about the object's own tilted axis would shift x and
  // z as well.
  EXPECT_NEAR(e.x, 20, 0.01f);
  EXPECT_NEAR(e.z, 10, 0.01f);
}

TEST_F(PresentationTest,
       a_sign_stops_turning_while_the_player_stands_in_it_and_resumes_at_the_next_tick) {
  GameObject* car = GameObject::Create("Car");
  car->SetTag("Player");
  car->transform()->SetPosition({10, 0, 0});
  car->AddComponent<CarController>();
  auto* rb = car->AddComponent<Rigidbody>();
  // Kinematic, so neither gravity nor contacts move the car and it stays where the test puts it.
  rb->SetIsKinematic(true);
  car->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
  GameObject* sign = GameObject::Create("Sign");
  sign->AddComponent<BoxCollider>()->SetIsTrigger(true);
  // Reaches 1.5 from the centre, so the car at z = 1 is inside while the one at x = 10 or z = -10
  // is well outside.
  sign->GetComponent<BoxCollider>()->SetSize({3, 3, 3});
  auto* rot = sign->AddComponent<RotateItself>();
  tw.StepFrames(2, kDt);
  // The sign has turned to face the car, which stands along +x from it.
  EXPECT_NEAR(glm::dot(sign->transform()->forward(), Vector3(1, 0, 0)), 1.0f, 1e-3f);

  car->transform()->SetPosition({0, 0, 1});  // inside the trigger, in front
  // Longer than the 2-second tick, so at least one tick falls while the car is inside. The sign
  // must still look along +x and not follow the car to +z.
  tw.StepSeconds(2.5f, kDt);
  EXPECT_TRUE(rot->player_Triggered);
  EXPECT_NEAR(glm::dot(sign->transform()->forward(), Vector3(1, 0, 0)), 1.0f, 1e-3f);

  car->transform()->SetPosition({0, 0, -10});  // out, behind
  // Long enough for physics to report the exit, yet before the next tick: the flag is already down
  // while the sign has not moved.
  tw.StepSeconds(0.2f, kDt);
  EXPECT_FALSE(rot->player_Triggered);
  EXPECT_NEAR(glm::dot(sign->transform()->forward(), Vector3(1, 0, 0)), 1.0f, 1e-3f);
  tw.StepSeconds(2.0f, kDt);  // the next 2-second tick
  EXPECT_NEAR(glm::dot(sign->transform()->forward(), Vector3(0, 0, -1)), 1.0f, 1e-3f);
}

TEST_F(PresentationTest, the_particle_cleaner_removes_its_effect_a_second_after_showing_once) {
  GameObject* fx = GameObject::Create("Sparks");
  GameObject* holder = GameObject::Create("Holder");
  holder->SetActive(false);
  // Added to an inactive object, so particles is set before the component is first shown and
  // starts its countdown.
  holder->AddComponent<disableWhenActive>()->particles = fx;
  holder->SetActive(true);
  tw.StepSeconds(0.9f, kDt);
  EXPECT_TRUE(GameObject::Find("Sparks"));
  // 1.1 s after showing, past the one-second delay that 0.9 s had not reached.
  tw.StepSeconds(0.2f, kDt);
  EXPECT_FALSE(GameObject::Find("Sparks"));
  holder->SetActive(false);
  holder->SetActive(true);  // nothing left to remove: nothing happens
  tw.StepSeconds(1.2f, kDt);
  EXPECT_TRUE(holder->activeSelf());
}

TEST_F(PresentationTest, the_intro_end_shows_the_hud_and_the_car_camera_and_hides_the_intro_rig) {
  GameObject* hud = GameObject::Create("HUD");
  auto* group = hud->AddComponent<CanvasGroup>();
  // The HUD starts invisible and deaf to input, so the checks at the end can see the event turn it
  // on.
  group->SetAlpha(0);
  group->interactable = false;
  GameObject* scenes = GameObject::Create("ScenesController");
  // Inactive while it is being built, so the controller wakes with its canvas already assigned.
  scenes->SetActive(false);
  auto* sc = scenes->AddComponent<ScenesController>();
  sc->GameplayCanvasObject = hud;
  scenes->SetActive(true);
  GameObject* carCam = GameObject::Create("CarCamera");
  auto* cc = carCam->AddComponent<CarCamera>();
  carCam->SetActive(false);
  GameObject* cam2 = GameObject::Create("IntroCamera");
  GameObject* rotater = GameObject::Create("IntroRotator");
  GameObject* intro = GameObject::Create("Intro");
  intro->SetActive(false);
  auto* ev = intro->AddComponent<animationEvent>();
  ev->carCamera = cc;
  ev->cam2 = cam2;
  ev->rotater = rotater;
  intro->SetActive(true);
  // The test never assigns this reference: the component finds the controller by itself once the
  // intro is shown.
  EXPECT_EQ(ev->ScenesControllerl.get(), sc);
  // Called by its name, the way an animation clip fires its events, so renaming the method would
  // break the intro without a compile error.
  CallOperation(ev, "DeactiveObject");
  EXPECT_FLOAT_EQ(group->alpha(), 1);
  EXPECT_TRUE(group->interactable);
  EXPECT_TRUE(group->blocksRaycasts);
  EXPECT_TRUE(carCam->activeSelf());
  EXPECT_FALSE(cam2->activeSelf());
  EXPECT_FALSE(rotater->activeSelf());
}

}  // namespace
}  // namespace tv
