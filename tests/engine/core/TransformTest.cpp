/*
 * Checks transform hierarchies in two respects: the geometry of nested poses and the scene an
 * object belongs to once its parent is removed. Poses are compared with a matrix product built
 * here from glm, independent of the engine's own calculation. The scene tests load small build
 * lists and then call SetParent(nullptr) to see where the child ends up.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

// Local-to-parent matrix for one level. glm multiplies column vectors on the right, so a point is
// scaled first, then rotated, then moved.
glm::mat4 Trs(const Vector3& p, const Quaternion& r, const Vector3& s) {
  return glm::translate(glm::mat4(1.0f), p) * glm::mat4_cast(r) * glm::scale(glm::mat4(1.0f), s);
}

// Compares per component to within 0.001, which leaves room for float error through three levels.
// The row number tells which table entry failed.
void ExpectNear(const Vector3& a, const Vector3& b, const char* what, int row) {
  EXPECT_NEAR(a.x, b.x, 1e-3f) << what << " case " << row;
  EXPECT_NEAR(a.y, b.y, 1e-3f) << what << " case " << row;
  EXPECT_NEAR(a.z, b.z, 1e-3f) << what << " case " << row;
}

struct PoseCase {
  Vector3 rootPos, rootEuler, rootScale;
  Vector3 midPos, midEuler, midScale;
  Vector3 leafPos;
};

// A three-level chain (root, mid, leaf) against the product of the levels' own matrices.
TEST(TransformTest, world_pose_under_rotated_and_scaled_parents_matches_the_matrix_product) {
  // In the third case the middle turns the leaf's z offset onto the root's x axis, and the root
  // then doubles it, so the leaf lies 2 units away. Applying the stretch before the turn would
  // leave it at 1. The last case mixes uneven scales with turns on all axes.
  const PoseCase cases[] = {
      {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 2, 3}, {0, 90, 0}, {1, 1, 1}, {0, 0, 1}},
      {{0, 0, 0}, {0, 0, 0}, {2, 2, 2}, {0, 0, 1}, {0, 45, 0}, {1, 1, 1}, {1, 0, 0}},
      // Stretched root, turned middle: the stretch applies along the root's own axes.
      {{0, 0, 0}, {0, 0, 0}, {2, 1, 1}, {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {0, 0, 1}},
      {{5, -1, 2}, {10, 30, -20}, {1, 3, 0.5f}, {1, 1, 1}, {-40, 15, 70}, {2, 0.5f, 1}, {1, -2, 3}},
  };
  int row = 0;
  for (const auto& c : cases) {
    // A fresh world for each row, so objects from earlier rows are not around.
    test::TestWorld tw;
    auto* root = GameObject::Create("root");
    auto* mid = GameObject::Create("mid", root->transform());
    auto* leaf = GameObject::Create("leaf", mid->transform());
    root->transform()->SetLocalPosition(c.rootPos);
    root->transform()->SetLocalEulerAngles(c.rootEuler);
    root->transform()->SetLocalScale(c.rootScale);
    mid->transform()->SetLocalPosition(c.midPos);
    mid->transform()->SetLocalEulerAngles(c.midEuler);
    mid->transform()->SetLocalScale(c.midScale);
    leaf->transform()->SetLocalPosition(c.leafPos);

    // Parent matrix on the left, so the middle level applies to the point first. The leaf has no
    // matrix of its own because its local position is the point being mapped.
    const glm::mat4 m = Trs(c.rootPos, Euler(c.rootEuler), c.rootScale) *
                        Trs(c.midPos, Euler(c.midEuler), c.midScale);
    const Vector3 want = Vector3(m * glm::vec4(c.leafPos, 1.0f));
    ExpectNear(leaf->transform()->position(), want, "position", row);
    // The leaf is a direct child of mid, so mapping its local position through mid must give the
    // leaf's world position.
    ExpectNear(mid->transform()->TransformPoint(c.leafPos), want, "TransformPoint", row);
    ExpectNear(mid->transform()->InverseTransformPoint(want), c.leafPos, "InverseTransformPoint",
               row);
    // Placing in world space lands where asked and reads back the same.
    const Vector3 target(3, -4, 7);
    leaf->transform()->SetPosition(target);
    ExpectNear(leaf->transform()->position(), target, "SetPosition", row);
    ++row;
  }
}

TEST(TransformTest, a_flattened_parent_maps_points_and_reads_them_back_without_nan) {
  test::TestWorld tw;
  auto* parent = GameObject::Create("parent");
  // With y scaled to 0 the matrix has no inverse, and a plain division by the scale would give
  // infinity or NaN. World y = 5 cannot be recovered, so y is merely required not to be NaN, while
  // x and z must come back as 1 and 2.
  parent->transform()->SetLocalScale({1, 0, 1});
  const Vector3 local = parent->transform()->InverseTransformPoint({1, 5, 2});
  EXPECT_FALSE(std::isnan(local.x) || std::isnan(local.y) || std::isnan(local.z));
  EXPECT_NEAR(local.x, 1.0f, 1e-5f);
  EXPECT_NEAR(local.z, 2.0f, 1e-5f);
}

TEST(TransformTest, a_child_taken_off_a_persistent_parent_stays_persistent) {
  test::TestWorld tw;
  SceneManager::SetBuildList({{"A", [](Scene&) {}}, {"B", [](Scene&) {}}});
  tw.LoadScene("A");
  auto* keeper = GameObject::Create("keeper");
  auto* child = GameObject::Create("child", keeper->transform());
  // Called on the parent alone; the child becomes persistent by belonging to it.
  DontDestroyOnLoad(keeper);
  child->transform()->SetParent(nullptr);
  Ref<GameObject> r = child;
  EXPECT_EQ(child->scene(), &tw.world().persistentScene());
  // The single load tears down A, so the child would die here if detaching had returned it to the
  // active scene.
  tw.LoadScene("B");
  EXPECT_TRUE(r);
}

TEST(TransformTest, a_child_taken_off_its_parent_stays_in_the_parents_scene) {
  test::TestWorld tw;
  SceneManager::SetBuildList({{"A",
                               [](Scene&) {
                                 auto* p = GameObject::Create("p");
                                 GameObject::Create("c", p->transform());
                               }},
                              {"Extra", [](Scene&) {}}});
  tw.LoadScene("A");
  SceneManager::LoadScene("Extra", LoadSceneMode::Additive);
  tw.StepFrames(1);
  // Makes the active scene differ from the parent's. Otherwise a child wrongly sent to the active
  // scene would still end up in A and the test could not tell.
  SceneManager::SetActiveScene(SceneManager::GetSceneByName("Extra"));
  GameObject* c = GameObject::Find("c");
  ASSERT_NE(c, nullptr);
  c->transform()->SetParent(nullptr);
  EXPECT_EQ(c->scene()->name(), "A");
}

}  // namespace
}  // namespace tv
