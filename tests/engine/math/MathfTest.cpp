/*
 * Pins down the scalar helpers of Mathf with fixed inputs and expected results. Most checks are
 * single calls held to a literal, exactly where the result must be exact and within a tolerance
 * where float error is expected. The edges matter most: negative and wrapped angles, halves,
 * values too big for an int, empty ranges and a zero time step. SmoothDamp is the one helper run
 * in a loop, because it carries a velocity from call to call.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace tv {
namespace {

TEST(MathfTest, repeat_ping_pong_and_delta_angle_handle_negative_values) {
  struct Case {
    const char* what;
    float got, want;
  };
  // Repeat must land in 0 up to but not including the length even for negative input: -725 + 3 *
  // 360 = 355. PingPong folds a period of twice the length, so -3 with length 2 becomes 1.
  // DeltaAngle picks the short way round, and half a turn reads as +180 from either side.
  // LerpAngle clamps t but doesn't wrap its result: 350 + 20 * 0.5 stays 360, and t = 2 stops at
  // 10 - 20 = -10.
  const Case cases[] = {
      {"Repeat(-1, 360)", Mathf::Repeat(-1, 360), 359},
      {"Repeat(370, 360)", Mathf::Repeat(370, 360), 10},
      {"Repeat(-360, 360)", Mathf::Repeat(-360, 360), 0},
      {"Repeat(-725, 360)", Mathf::Repeat(-725, 360), 355},
      {"Repeat(2.5, 1)", Mathf::Repeat(2.5f, 1), 0.5f},
      {"PingPong(3, 2)", Mathf::PingPong(3, 2), 1},
      {"PingPong(-1, 2)", Mathf::PingPong(-1, 2), 1},
      {"PingPong(-3, 2)", Mathf::PingPong(-3, 2), 1},
      {"PingPong(4, 2)", Mathf::PingPong(4, 2), 0},
      {"PingPong(5.5, 2)", Mathf::PingPong(5.5f, 2), 1.5f},
      {"DeltaAngle(350, 10)", Mathf::DeltaAngle(350, 10), 20},
      {"DeltaAngle(10, 350)", Mathf::DeltaAngle(10, 350), -20},
      {"DeltaAngle(-30, 400)", Mathf::DeltaAngle(-30, 400), 70},
      {"DeltaAngle(0, 180)", Mathf::DeltaAngle(0, 180), 180},
      {"DeltaAngle(0, -180)", Mathf::DeltaAngle(0, -180), 180},
      {"DeltaAngle(0, -190)", Mathf::DeltaAngle(0, -190), 170},
      {"LerpAngle(350, 10, 0.5)", Mathf::LerpAngle(350, 10, 0.5f), 360},
      {"LerpAngle(10, 350, 2)", Mathf::LerpAngle(10, 350, 2), -10},
      {"MoveTowardsAngle(350, 10, 5)", Mathf::MoveTowardsAngle(350, 10, 5), 355},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.got, c.want, 1e-4f) << c.what;
}

TEST(MathfTest, rounding_takes_halves_to_even) {
  // 0.49999997 is the largest float below a half. Adding 0.5 and flooring would give 1, because
  // the float sum rounds up to 1.0.
  const std::pair<float, float> cases[] = {{0.5f, 0},  {1.5f, 2},   {2.5f, 2},       {3.5f, 4},
                                           {-0.5f, 0}, {-1.5f, -2}, {-2.5f, -2},     {2.4f, 2},
                                           {2.6f, 3},  {-2.6f, -3}, {0.49999997f, 0}};
  for (auto& [in, want] : cases) {
    EXPECT_EQ(Mathf::Round(in), want) << in;
    EXPECT_EQ(Mathf::RoundToInt(in), static_cast<int>(want)) << in;
  }
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
  EXPECT_EQ(Mathf::CeilToInt(2.0001f), 3);
  EXPECT_EQ(Mathf::RoundToInt(1e20f), INT_MAX);  // saturates instead of undefined behaviour
  EXPECT_EQ(Mathf::FloorToInt(-1e20f), INT_MIN);
  EXPECT_EQ(Mathf::RoundToInt(NAN), 0);
}

TEST(MathfTest, clamp_lerp_and_inverse_lerp) {
  EXPECT_EQ(Mathf::Clamp(1.5f, 0, 1), 1.0f);  // mixed float and int reads as float
  EXPECT_EQ(Mathf::Clamp(-3, 0, 10), 0);
  EXPECT_EQ(Mathf::Clamp(0.25, 0.0f, 1.0f), 0.25f);
  EXPECT_EQ(Mathf::Clamp01(7), 1.0f);
  // Lerp holds t to 1 and ends at 20, while LerpUnclamped goes on to 10 + 10 * 1.5 = 25.
  EXPECT_EQ(Mathf::Lerp(10, 20, 1.5f), 20);
  EXPECT_EQ(Mathf::LerpUnclamped(10, 20, 1.5f), 25);
  EXPECT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
  EXPECT_EQ(Mathf::InverseLerp(10, 20, 30), 1.0f);
  EXPECT_EQ(Mathf::InverseLerp(5, 5, 5), 0.0f);  // empty range, no division by zero
  EXPECT_EQ(Mathf::MoveTowards(0, 1, 5), 1.0f);
  EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3.0f);
  EXPECT_EQ(Mathf::Max(2, 3.5f), 3.5f);
  EXPECT_EQ(Mathf::Min(-1, 4), -1);
  EXPECT_EQ(Mathf::Abs(-2), 2);
  EXPECT_EQ(Mathf::Abs(-2.5), 2.5f);
}

TEST(MathfTest, sign_and_approximately_follow_the_engine) {
  EXPECT_EQ(Mathf::Sign(0), 1);
  EXPECT_EQ(Mathf::Sign(-0.1f), -1);
  // The tolerance shrinks with the size of the values: a gap of about 1.2e-7 passes next to 1, but
  // 1e-7 fails next to 0.
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0000001f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-7f));
}

TEST(MathfTest, smooth_damp_reaches_the_target_without_overshooting) {
  float x = 0, v = 0;
  for (int i = 0; i < 300; ++i) {
    // The same v goes into each call, so the motion continues from one frame to the next; 300
    // frames of 1/60 s make 5 s.
    x = Mathf::SmoothDamp(x, 10, v, 0.3f, Mathf::Infinity, 1.0f / 60);
    ASSERT_LE(x, 10.0f);
  }
  EXPECT_NEAR(x, 10.0f, 1e-3f);
  float y = 0, w = 0;
  // At most 5 units a second for 0.1 s allows 0.5 of movement, however far away the target is.
  y = Mathf::SmoothDamp(y, 100, w, 0.1f, 5.0f, 0.1f);  // speed limit
  EXPECT_LE(y, 0.5f + 1e-4f);
  float z = 3, u = 0;
  EXPECT_EQ(Mathf::SmoothDamp(z, 10, u, 0.3f, Mathf::Infinity, 0.0f), 3.0f);  // paused
}

TEST(MathfTest, gamma_space_helpers_match_srgb) {
  // The curve goes on above 1 instead of clamping: 1.055 * 2^(1/2.4) - 0.055 is about 1.3533.
  EXPECT_NEAR(Mathf::LinearToGammaSpace(2.0f), 1.3533f, 1e-4f);
  EXPECT_NEAR(Mathf::GammaToLinearSpace(Mathf::LinearToGammaSpace(0.3f)), 0.3f, 1e-6f);
  EXPECT_EQ(Mathf::LinearToGammaSpace(0.0f), 0.0f);
}

}  // namespace
}  // namespace tv
