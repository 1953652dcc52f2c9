#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/cameras/AutoCamera.h"
#include "game/cameras/CameraAvoid.h"
#include "game/cameras/CameraController.h"
#include "game/cameras/CameraCullDistance.h"
#include "game/cameras/CameraMover.h"
#include "game/cameras/CustomCamera.h"
#include "game/cameras/IsoCamera.h"
#include "game/cameras/LookAtCamera.h"
#include "game/cameras/ReflectionCamLimiter.h"
#include "game/cameras/SmoothFollow.h"
#include "game/cameras/TargetChanger.h"
#include "game/cameras/TargetValues.h"
#include "game/cameras/UIDrag.h"
#include "platform/character/ThirdPersonCamera.h"
#include "platform/packages/VirtualCamera.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

constexpr float kDt = 1.0f / 60.0f;

struct CameraRigsTest : ::testing::Test {
  test::TestWorld tw;
  template <class T>
  T* Make(const std::string& name, const Vector3& pos = {0, 0, 0}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    return go->AddComponent<T>();
  }
};

// Signed yaw in -180..180, as a person reads a turn.
float Yaw(const Transform* t) {
  float y = t->eulerAngles().y;
  return y > 180 ? y - 360 : y;
}

struct ChaseCase {
  int frames;
  float yaw;     // worked out by hand: -10 x (1 - 0.95^n)
  float height;  // 2 x (1 - (29/30)^n)
};

class ChaseCamera : public CameraRigsTest, public ::testing::WithParamInterface<ChaseCase> {};

// The target is turned 350 degrees from the camera: the short way is -10 degrees. Yaw closes
// by rotationDamping x dt = 0.05 of the gap a frame, height by 2/60.
TEST_P(ChaseCamera, turns_the_short_way_and_damps_yaw_and_height_as_worked_out) {
  GameObject* target = GameObject::Create("Target");
  target->transform()->SetRotation(Euler(0, 350, 0));
  auto* cam = Make<CameraController>("Cam");
  cam->target = target->transform();
  tw.StepFrames(1, kDt);  // Start
  cam->setBool(false);    // the argument is not used
  tw.StepFrames(GetParam().frames, kDt);
  EXPECT_NEAR(Yaw(cam->transform), GetParam().yaw, 0.02f);
  EXPECT_NEAR(cam->transform->position().y, GetParam().height, 0.005f);
  // 5 m behind the target along the camera's yaw.
  const Vector3 p = cam->transform->position();
  EXPECT_NEAR(std::hypot(p.x, p.z), 5.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Frames, ChaseCamera,
                         ::testing::Values(ChaseCase{1, -0.5f, 0.06667f},
                                           ChaseCase{10, -4.0126f, 0.57523f}));

TEST_F(CameraRigsTest,
       chase_camera_stays_put_until_set_bool_and_finds_the_player_car_after_a_second) {
  GameObject* target = GameObject::Create("Target");
  target->transform()->SetPosition({3, 0, 3});
  auto* cam = Make<CameraController>("Cam", {1, 1, 1});
  cam->target = target->transform();
  tw.StepFrames(30, kDt);
  EXPECT_EQ(cam->transform->position(), Vector3(1, 1, 1));
  EXPECT_FALSE(cam->player);  // no car in the scene: nothing to find
}

TEST_F(CameraRigsTest, iso_camera_closes_the_gap_at_five_per_second_and_settles_beside_the_player) {
  GameObject* player = GameObject::Create("Player");
  player->transform()->SetPosition({10, 0, 10});
  auto* iso = Make<IsoCamera>("Iso", {0, 5, 0});
  iso->player = player;
  tw.StepFrames(1, kDt);
  EXPECT_NEAR(iso->movementX, 2.5f, 1e-5f);  // (10 - 5 - 0) / 2
  EXPECT_NEAR(iso->movementZ, 5.0f, 1e-5f);  // (10 + 0 - 0) / 2
  EXPECT_NEAR(iso->transform->position().x, 2.5f * 10 * kDt, 1e-4f);
  tw.StepFrames(600, kDt);
  const Vector3 p = iso->transform->position();
  EXPECT_NEAR(p.x, 5, 1e-3f);
  EXPECT_NEAR(p.y, 5, 1e-6f);
  EXPECT_NEAR(p.z, 10, 1e-3f);
}

TEST_F(CameraRigsTest, fly_through_walks_its_three_points_with_one_longer_segment_after_the_first) {
  auto* fly = Make<AutoCamera>("Fly");
  fly->step = 4;
  fly->initX = 0;
  fly->initY = 2;
  fly->initZ = 0;
  tw.StepFrames(1, kDt);  // Start, then its first frame
  ASSERT_EQ(fly->ControlPoints.size(), 3u);
  EXPECT_EQ(fly->ControlPoints[1].Position, Vector3(10, 22, 10));
  EXPECT_EQ(fly->posIncreament, Vector3(10, 20, 10) / 4.0f);
  // Frames 1..4 are the first segment; the 5th frame moves on (counter 5 > step).
  tw.StepFrames(3, kDt);
  EXPECT_EQ(fly->posIndexStart, 0);
  tw.StepFrames(1, kDt);
  EXPECT_EQ(fly->posIndexStart, 1);
  EXPECT_EQ(fly->posIndexEnd, 2);
  // The second segment lasts step + 1 = 5 frames: the 5th to the 9th.
  tw.StepFrames(4, kDt);
  EXPECT_EQ(fly->posIndexStart, 1);
  tw.StepFrames(1, kDt);
  EXPECT_EQ(fly->posIndexStart, 2);
  EXPECT_EQ(fly->posIndexEnd, 0);  // loops back to the first point
  // Only the Z turn remains, one degree a frame.
  EXPECT_EQ(fly->angleZ, 10);
  EXPECT_NEAR(fly->transform->localEulerAngles().z, 10, 1e-3f);
  EXPECT_NEAR(fly->transform->localEulerAngles().x, 0, 1e-3f);
}

TEST_F(CameraRigsTest, fly_through_moves_along_its_own_turning_axes) {
  auto* fly = Make<AutoCamera>("Fly");
  fly->step = 100;
  tw.StepFrames(1, kDt);
  // Frame k moves by the increment turned by the k-1 degrees about Z written the frame before.
  const Vector3 inc(0.1f, 0.22f, 0.1f);
  Vector3 want(0, 0, 0);
  for (int k = 1; k <= 50; ++k) want += Euler(0, 0, static_cast<float>(k - 1)) * inc;
  tw.StepFrames(49, kDt);
  const Vector3 p = fly->transform->position();
  EXPECT_NEAR(p.x, want.x, 1e-3f);
  EXPECT_NEAR(p.y, want.y, 1e-3f);
  EXPECT_NEAR(p.z, want.z, 1e-3f);
}

struct AvoidCase {
  const char* name;
  float wallZ;      // a wall across the view line at this z; the camera at z 0 looks along +z
  float thickness;  // of the wall, along z
  bool target;      // a look target at z 10 limits the ray
  float expectZ;
};

class CameraAvoidance : public CameraRigsTest, public ::testing::WithParamInterface<AvoidCase> {};

TEST_P(CameraAvoidance, puts_the_camera_on_the_near_side_of_a_wall_before_its_target) {
  const AvoidCase& c = GetParam();
  GameObject* wall = GameObject::Create("Wall");
  wall->transform()->SetPosition({0, 1, c.wallZ});
  wall->AddComponent<BoxCollider>()->SetSize({20, 10, c.thickness});
  GameObject* target = GameObject::Create("Target");
  target->transform()->SetPosition({0, 1, 10});
  GameObject* rig = GameObject::Create("Rig");
  auto* vcam = rig->AddComponent<VirtualCamera>();
  vcam->SetPosition({0, 1, 0});
  vcam->SetForward({0, 0, 1});
  auto* avoid = rig->AddComponent<CameraAvoid>();
  avoid->virtualCamera = vcam;
  if (c.target) avoid->lookTarget = target->transform();
  avoid->offset = 0.5f;
  tw.StepFrames(3, kDt);
  EXPECT_NEAR(vcam->position().z, c.expectZ, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Walls, CameraAvoidance,
    ::testing::Values(
        // No target: the ray along the view has no end; 0.5 m beyond the near face (4.5).
        AvoidCase{"unlimited_ray_goes_past_the_near_face", 5, 1, false, 5.0f},
        AvoidCase{"unlimited_ray_is_pulled_by_a_building_behind_the_target", 15, 1, false, 15.0f},
        // With the target: 0.5 m in front of the face the target sees (5.5, and 7 for the thick
        // wall), never inside the wall, never past the target.
        AvoidCase{"wall_between", 5, 1, true, 6.0f},
        AvoidCase{"thick_wall_between", 5, 4, true, 7.5f},
        AvoidCase{"building_only_behind_the_target", 15, 1, true, 0.0f},
        AvoidCase{"wall_right_against_the_target", 9.3f, 0.2f, true, 9.7f}),
    [](const auto& info) { return std::string(info.param.name); });

// The walking player's follow camera beside a wall: with the camera's bearing swung so that
// its place behind the character lies beyond the wall, the avoidance keeps it on the
// character's side, in front of the wall, looking at the character.
TEST_F(CameraRigsTest, character_camera_beside_a_wall_stays_on_the_near_side) {
  GameObject* wall = GameObject::Create("Wall");
  wall->transform()->SetPosition({-1.5f, 2, 0});  // faces the character at x = -1
  wall->AddComponent<BoxCollider>()->SetSize({1, 4, 30});
  GameObject* walker = GameObject::Create("Walker");
  walker->transform()->SetPosition({0, 0, 0});
  auto* body = walker->AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  auto* capsule = walker->AddComponent<CapsuleCollider>();
  capsule->SetRadius(0.3f);
  capsule->SetHeight(1.8f);
  capsule->SetCenter({0, 0.9f, 0});
  GameObject* focus = GameObject::Create("CameraFocus", walker->transform());
  focus->transform()->SetLocalPosition({0, 1.4f, 0});

  struct Case {
    const char* name;
    bool avoid;
    bool beyondWall;  // where the camera ends up: x < -1 is past the wall's face
  };
  for (const Case& c :
       {Case{"without avoidance", false, true}, Case{"with avoidance", true, false}}) {
    SCOPED_TRACE(c.name);
    GameObject* camObj = GameObject::Create("TpsCam");
    auto* follow = camObj->AddComponent<ThirdPersonCamera>();
    follow->target = walker->transform();
    if (c.avoid) {
      auto* avoid = camObj->AddComponent<CameraAvoid>();
      avoid->lookTarget = focus->transform();
    }
    tw.StepFrames(2, kDt);
    follow->Orbit(90.0f / follow->orbitSpeed);  // the camera swings round to the wall's side
    tw.StepFrames(120, kDt);
    const Vector3 p = camObj->transform()->position();
    EXPECT_EQ(p.x < -1.0f, c.beyondWall) << "camera x " << p.x;
    if (!c.beyondWall) {
      EXPECT_GT(p.x, -0.6f) << "at least the offset in front of the wall";
      const Vector3 toFocus = Normalized(focus->transform()->position() - p);
      EXPECT_GT(glm::dot(camObj->transform()->forward(), toFocus), 0.999f);
    }
    GameObject::Destroy(camObj);
    tw.StepFrames(1, kDt);
  }
}

TEST_F(CameraRigsTest, a_billboard_faces_its_camera_after_the_camera_moves) {
  auto* cam = Make<Camera>("Cam", {0, 0, 10});
  auto* sign = Make<LookAtCamera>("Sign");
  sign->lookAtCamera = cam;
  tw.StepFrames(1, kDt);
  EXPECT_NEAR(glm::dot(sign->transform->forward(), Vector3(0, 0, 1)), 1.0f, 1e-4f);
  cam->transform->SetPosition({10, 0, 0});
  tw.StepFrames(1, kDt);
  EXPECT_NEAR(glm::dot(sign->transform->forward(), Vector3(1, 0, 0)), 1.0f, 1e-4f);
}

TEST_F(CameraRigsTest, cull_distances_hold_layers_twelve_and_thirteen_only) {
  auto* cam = Make<Camera>("Cam");
  cam->gameObject->AddComponent<CameraCullDistance>();
  tw.StepFrames(1, kDt);
  for (int layer = 0; layer < Camera::kLayers; ++layer) {
    const float want = layer == 12 ? 200 : layer == 13 ? 150 : 0;
    EXPECT_EQ(cam->GetLayerCullDistance(layer), want) << layer;
  }
}

class ReflectionRate : public CameraRigsTest, public ::testing::WithParamInterface<int> {};

TEST_P(ReflectionRate, renders_five_times_a_second_whatever_the_frame_rate) {
  auto* cam = Make<Camera>("Reflection");
  auto* limiter = cam->gameObject->AddComponent<ReflectionCamLimiter>();
  limiter->FPS = 5;
  const int fps = GetParam();
  tw.StepFrames(fps * 2, 1.0f / static_cast<float>(fps));
  EXPECT_NEAR(limiter->renders, 10, 1) << fps << " FPS";
}

INSTANTIATE_TEST_SUITE_P(FrameRates, ReflectionRate, ::testing::Values(30, 60, 144));

TEST_F(CameraRigsTest,
       part_buttons_turn_the_showcase_camera_and_the_car_button_roams_again_after_2s) {
  GameObject* tyre = GameObject::Create("Tyre");
  tyre->AddComponent<TargetValues>()->tempPos = {5, 0, 0};
  GameObject* car = GameObject::Create("Car");
  car->AddComponent<TargetValues>()->tempPos = {0, 0, 5};
  GameObject* camObj = GameObject::Create("Showcase");
  auto* mover = camObj->AddComponent<CameraMover>();
  auto* follow = camObj->AddComponent<SmoothFollow>();
  follow->SetEnabled(false);
  auto* changer = camObj->AddComponent<TargetChanger>();
  changer->Tyre = tyre->transform();
  changer->MainCar = car->transform();
  tw.StepFrames(1, kDt);

  CallOperation(changer, "TyreBtn");
  EXPECT_FALSE(mover->enabled());
  EXPECT_TRUE(follow->enabled());
  tw.StepSeconds(3, kDt);
  EXPECT_NEAR(glm::dot(camObj->transform()->forward(), Vector3(1, 0, 0)), 1.0f, 1e-3f);

  CallOperation(changer, "MainCarBtn");
  tw.StepSeconds(1.9f, kDt);
  EXPECT_FALSE(mover->enabled());  // still looking
  EXPECT_NEAR(glm::dot(camObj->transform()->forward(), Vector3(0, 0, 1)), 1.0f, 2e-3f);
  tw.StepSeconds(0.2f, kDt);
  EXPECT_TRUE(mover->enabled());
  EXPECT_FALSE(follow->enabled());
}

TEST_F(CameraRigsTest, drags_turn_the_orbit_camera_unless_it_is_held) {
  auto* orbit = Make<CustomCamera>("Orbit");
  auto* area = Make<UIDrag>("DragArea");
  area->Camera = orbit;
  PointerEventData e;
  e.delta = {100, 50};
  area->OnDrag(e);
  EXPECT_TRUE(area->isPressing);
  EXPECT_FLOAT_EQ(orbit->orbitX, 0 + 100 * 250 / 1000.0f);
  EXPECT_FLOAT_EQ(orbit->orbitY, 15 - 50 * 120 / 1000.0f);
  EXPECT_EQ(orbit->orbitResetTimer, 0);
  orbit->DragOff = true;
  area->OnDrag(e);
  EXPECT_FLOAT_EQ(orbit->orbitX, 25);
  area->OnEndDrag(e);
  EXPECT_FALSE(area->isPressing);
}

}  // namespace
}  // namespace tv
