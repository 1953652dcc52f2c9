/*
 * Checks which camera counts as the main one, how far each layer is drawn, when the post-render
 * callback runs and how points map between world and screen. The fixture owns the world, and its
 * helper makes a tagged object with a camera on it. Frames are stepped where a result depends on
 * the frame loop, such as a destroyed object going away.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

struct CameraTest : ::testing::Test {
  test::TestWorld tw;
  Camera* Cam(const char* name, const char* tag) {
    auto* go = GameObject::Create(name);
    go->SetTag(tag);
    return go->AddComponent<Camera>();
  }
};

TEST_F(CameraTest, main_is_the_first_enabled_camera_tagged_main_camera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Cam("Minimap", "Untagged");
  auto* off = Cam("Off", "MainCamera");
  off->SetEnabled(false);
  auto* hidden = Cam("Hidden", "MainCamera");
  hidden->gameObject->SetActive(false);
  auto* first = Cam("First", "MainCamera");
  auto* second = Cam("Second", "MainCamera");
  EXPECT_EQ(Camera::main(), first);
  // Minimap, First and Second count whatever their tag; Off is disabled and Hidden sits on an
  // inactive object.
  EXPECT_EQ(Camera::allCamerasCount(), 3);

  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  off->SetEnabled(true);  // enabled later, so it comes after the second
  EXPECT_EQ(Camera::main(), second);
  Destroy(second->gameObject);
  // Gives the destroy a frame to complete. First is still disabled, so Off is the one candidate
  // left.
  tw.StepFrames(1);
  EXPECT_EQ(Camera::main(), off);
}

TEST_F(CameraTest, layer_cull_distances_hold_32_entries_and_zero_means_the_far_plane) {
  auto* cam = Cam("Main", "MainCamera");
  cam->farClipPlane = 600;
  // One entry per layer; those left at 0 fall back to the far plane, so layer 0 reads 600.
  std::vector<float> d(32, 0.0f);
  d[12] = 200;
  d[13] = 150;
  d[14] = 900;  // beyond the far plane: the far plane wins
  cam->SetLayerCullDistances(d);
  EXPECT_EQ(cam->EffectiveCullDistance(0), 600.0f);
  EXPECT_EQ(cam->EffectiveCullDistance(12), 200.0f);
  EXPECT_EQ(cam->EffectiveCullDistance(13), 150.0f);
  EXPECT_EQ(cam->EffectiveCullDistance(14), 600.0f);
  EXPECT_EQ(std::get<float>(CallOperation(cam, "GetLayerCullDistance", Value(13))), 150.0f);

  // A list of 31 is refused with an error and the earlier distances stay, so layer 12 still reads
  // 200.
  cam->SetLayerCullDistances(std::vector<float>(31, 5.0f));
  EXPECT_EQ(cam->GetLayerCullDistance(12), 200.0f);
  // Layer 40 lies outside 0 to 31, which gives 0 and the second logged error.
  EXPECT_EQ(cam->GetLayerCullDistance(40), 0.0f);
  EXPECT_EQ(tw.logs().ErrorCount(), 2);
}

struct PostRenderCounter : MonoBehaviour {
  TV_CLASS(PostRenderCounter, MonoBehaviour)
 public:
  static void Reflect(Reflector<PostRenderCounter>&) {}
  int count = 0;
  void OnPostRender() override { ++count; }
};

TEST_F(CameraTest, post_render_runs_headless_on_enabled_cameras_only) {
  auto* cam = Cam("Main", "MainCamera");
  auto* counter = cam->gameObject->AddComponent<PostRenderCounter>();
  tw.StepFrames(3);
  EXPECT_EQ(counter->count, 3);
  cam->SetEnabled(false);
  tw.StepFrames(2);
  EXPECT_EQ(counter->count, 3);
}

TEST_F(CameraTest, world_and_screen_points_round_trip) {
  auto* cam = Cam("Main", "MainCamera");
  cam->transform->SetPosition({0, 2, -10});
  const Vector3 ahead = cam->WorldToViewportPoint({0, 2, 0});
  EXPECT_NEAR(ahead.x, 0.5f, 1e-5f);
  EXPECT_NEAR(ahead.y, 0.5f, 1e-5f);
  // z carries the distance in front of the camera: 0 - (-10) = 10.
  EXPECT_NEAR(ahead.z, 10.0f, 1e-5f);
  const Vector3 p{3, -1, 25};
  // The way back needs the z that WorldToScreenPoint returns, since x and y alone fix only a ray.
  const Vector3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p));
  EXPECT_NEAR(Distance(back, p), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace tv
