#include "engine/math/MathTypes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tv {
namespace {

void ExpectVec(const Vector3& got, const Vector3& want, float tol = 1e-5f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

bool SameRotation(const Quaternion& a, const Quaternion& b) {
  return std::fabs(glm::dot(a, b)) > 1.0f - 1e-5f;
}

TEST(EulerTest, applies_z_then_x_then_y_in_our_frame) {
  struct Case {
    Vector3 euler, in, out;
  };
  const Case cases[] = {
      {{0, 90, 0}, Vec3::forward, Vec3::right},  // yaw right turns forward to +X
      {{90, 0, 0}, Vec3::forward, Vec3::down},   // pitch 90 looks down
      {{0, 0, 90}, Vec3::right, Vec3::up},       // roll
      // The order shows when two angles act: X before Y keeps the down vector down...
      {{90, 90, 0}, Vec3::forward, Vec3::down},
      // ...and Z before Y lifts right to up, which Y then leaves alone.
      {{0, 90, 90}, Vec3::right, Vec3::up},
      {{0, 90, 90}, Vec3::up, Vec3::forward},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    ExpectVec(Euler(c.euler) * c.in, c.out);
  }
}

TEST(EulerTest, euler_angles_read_back_in_0_to_360) {
  struct Case {
    Vector3 in, want;
  };
  const Case cases[] = {
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, 0, 0}, {350, 0, 0}},
      {{0, -90, 0}, {0, 270, 0}},
      {{45, 400, -30}, {45, 40, 330}},
      {{80, 170, -100}, {80, 170, 260}},
      {{0, 0, 0}, {0, 0, 0}},
      {{100, 0, 0}, {80, 180, 180}},  // past straight down reads as the same turn the other way
      {{-89, 359.5f, 0.25f}, {271, 359.5f, 0.25f}},
      // Straight down or up only y - z (down) or y + z (up) is defined; all of it goes to y.
      {{90, 30, 0}, {90, 30, 0}},
      {{90, 0, 45}, {90, 315, 0}},
      {{270, 0, 45}, {270, 45, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.in.x << "," << c.in.y << "," << c.in.z);
    const Quaternion q = Euler(c.in);
    const Vector3 e = EulerAngles(q);
    for (float a : {e.x, e.y, e.z}) {
      EXPECT_GE(a, 0.0f);
      EXPECT_LT(a, 360.0f);
    }
    ExpectVec(e, c.want, 2e-3f);
    EXPECT_TRUE(SameRotation(Euler(e), q));
  }
}

TEST(EulerTest, tiny_negative_angles_read_as_zero_not_360) {
  const Vector3 e = EulerAngles(Euler(0, -1e-6f, 0));
  EXPECT_LT(e.y, 360.0f);
}

TEST(LookRotationTest, points_forward_along_the_direction_with_up_kept_up) {
  const Vector3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {-3, 0.5f, 2}};
  for (const Vector3& d : dirs) {
    const Quaternion q = LookRotation(d);
    ExpectVec(q * Vec3::forward, glm::normalize(d));
    EXPECT_NEAR(glm::dot(q * Vec3::right, Vec3::up), 0.0f, 1e-5f);  // no roll
    EXPECT_GT((q * Vec3::up).y, 0.0f);
  }
  ExpectVec(LookRotation({1, 0, 0}) * Vec3::right, Vec3::back);
  // Straight up, where the up hint says nothing: still a valid turn, never NaN.
  ExpectVec(LookRotation(Vec3::up) * Vec3::forward, Vec3::up);
  EXPECT_TRUE(SameRotation(LookRotation(Vec3::zero), QuatIdentity()));
}

TEST(VectorHelpersTest, edge_cases) {
  EXPECT_EQ(Normalized(Vec3::zero), Vec3::zero);
  ExpectVec(Normalized({3, 0, 4}), {0.6f, 0, 0.8f});
  ExpectVec(ClampMagnitude({3, 0, 4}, 1), {0.6f, 0, 0.8f});
  ExpectVec(ClampMagnitude({0.3f, 0, 0.4f}, 1), {0.3f, 0, 0.4f});
  ExpectVec(MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
  ExpectVec(MoveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});
  ExpectVec(ProjectOnPlane({1, 2, 3}, Vec3::up), {1, 0, 3});
  ExpectVec(ProjectOnPlane({1, 2, 3}, Vec3::zero), {1, 2, 3});
  ExpectVec(Lerp({0, 0, 0}, {2, 2, 2}, 2), {2, 2, 2});
  EXPECT_NEAR(Angle(Vec3::forward, Vec3::right), 90, 1e-4f);
  EXPECT_EQ(Angle(Vec3::zero, Vec3::right), 0);
  EXPECT_NEAR(SignedAngle(Vec3::forward, Vec3::right, Vec3::up), 90, 1e-4f);
  EXPECT_NEAR(SignedAngle(Vec3::forward, Vec3::left, Vec3::up), -90, 1e-4f);
  EXPECT_NEAR(Distance({1, 1, 1}, {1, 1, 3}), 2, 1e-6f);
}

TEST(QuaternionHelpersTest, angle_slerp_and_angle_axis) {
  EXPECT_NEAR(Angle(QuatIdentity(), Euler(0, 90, 0)), 90, 1e-3f);
  EXPECT_EQ(Angle(Euler(0, 30, 0), Euler(0, 30, 0)), 0);
  EXPECT_TRUE(SameRotation(Slerp(QuatIdentity(), Euler(0, 90, 0), 0.5f), Euler(0, 45, 0)));
  EXPECT_TRUE(SameRotation(Slerp(QuatIdentity(), Euler(0, 90, 0), 3.0f), Euler(0, 90, 0)));
  EXPECT_TRUE(SameRotation(AngleAxis(90, {0, 2, 0}), Euler(0, 90, 0)));
  EXPECT_TRUE(SameRotation(AngleAxis(90, Vec3::zero), QuatIdentity()));
}

}  // namespace
}  // namespace tv
