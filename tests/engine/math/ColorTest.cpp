/*
 * Tests colour conversion to bytes, the gamma and linear curves, blending, and the text form. Byte
 * conversion clamps to 0 to 255 and rounds exact halves to the even neighbour, while the curves
 * leave values above 1 unclamped. Text written by ColorToString must parse back to an equal
 * colour, and a refused text must leave the output colour as it was.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tv {
namespace {

// Sends one value through the red channel, so the tests below can treat the conversion as a
// function of a single float.
uint8_t Channel(float v) { return Color32::From(Color(v, 0, 0, 1)).r; }

TEST(Color32Test, converts_with_clamping_and_rounding) {
  const std::pair<float, int> cases[] = {
      {0.0f, 0},      {1.0f, 255},     {0.5f, 128},  // 127.5: halves go to the even neighbour
      {0.3f, 76},  // 0.3f * 255 is exactly 76.5 in float: down to even
      {0.1f, 26},  // 25.5: up to even
      {0.2f, 51},     {0.998f, 254},   {-0.2f, 0},  {1.7f, 255},
      {-INFINITY, 0}, {INFINITY, 255}, {NAN, 0},
  };
  for (auto& [in, want] : cases) EXPECT_EQ(Channel(in), want) << in;
}

TEST(Color32Test, exact_halves_round_to_even) {
  // Find floats whose product with 255 is exactly k + 0.5 and check both directions of rounding.
  int down = 0, up = 0;
  for (int k = 0; k < 255; ++k) {
    // Division rounds, so this first guess may miss the exact half. The loop below moves it one
    // representable float at a time, up to eight steps, towards the target.
    float c = (k + 0.5f) / 255.0f;
    for (int step = 0; step < 8 && c * 255.0f != k + 0.5f; ++step)
      c = std::nextafter(c, c * 255.0f < k + 0.5f ? 1.0f : 0.0f);
    // For some k no nearby float multiplies to the exact half; those are skipped because they
    // would not test a tie.
    if (c * 255.0f != k + 0.5f) continue;
    // An even k stays and an odd k goes up: 76.5 gives 76, and 127.5 gives 128.
    const int want = k % 2 == 0 ? k : k + 1;
    EXPECT_EQ(Channel(c), want) << "k=" << k;
    (k % 2 == 0 ? down : up)++;
  }
  // Guards against a loop that skipped nearly everything and so passed without testing both
  // directions.
  EXPECT_GT(down, 10);
  EXPECT_GT(up, 10);
}

TEST(Color32Test, every_byte_survives_a_trip_through_float) {
  for (int b = 0; b < 256; ++b) {
    // Red and blue always differ, as b and 255 - b have an odd sum, so swapped channels would be
    // caught.
    const Color32 c(static_cast<uint8_t>(b), 0, static_cast<uint8_t>(255 - b), 255);
    EXPECT_EQ(Color32::From(c.ToColor()), c) << b;
  }
}

TEST(ColorTest, gamma_and_linear_are_srgb_and_keep_alpha) {
  // The neon glow multiplies by the gamma value of 2: HDR values are not clamped.
  EXPECT_NEAR(Color(2, 2, 2, 2).gamma().r, 1.3533f, 1e-4f);
  EXPECT_EQ(Color(2, 2, 2, 0.25f).gamma().a, 0.25f);
  EXPECT_NEAR(Color(0.5f, 0, 1, 1).gamma().r, 0.7354f, 1e-4f);
  EXPECT_NEAR(Color(0.5f, 0, 1, 1).linear().r, 0.2140f, 1e-4f);
  for (float v : {0.0f, 0.001f, 0.04f, 0.2f, 0.5f, 0.9f, 1.0f, 3.0f}) {
    // The tolerance grows with the value, from 1e-5 at 0 to 4e-5 at 3, because float error scales
    // with magnitude.
    EXPECT_NEAR(Color(v, v, v, 1).gamma().linear().g, v, 1e-5f * (1 + v)) << v;
  }
}

TEST(ColorTest, lerp_clamps_t) {
  const Color a(0, 0, 0, 0), b(1, 0.5f, 0.25f, 1);
  // These inputs and results are sums of powers of two, so the float arithmetic is exact and
  // equality is a fair check.
  EXPECT_EQ(Color::Lerp(a, b, 0.5f), Color(0.5f, 0.25f, 0.125f, 0.5f));
  EXPECT_EQ(Color::Lerp(a, b, 2.0f), b);
  EXPECT_EQ(Color::Lerp(a, b, -1.0f), a);
}

TEST(ColorTest, text_form_round_trips_exactly) {
  // Values such as 0.1f and a third need up to nine significant digits to come back as the same
  // float, so fixed short formatting would fail here.
  const Color cases[] = {Color(0, 0, 0, 0), Color(1, 0.5f, 0.25f, 1),
                         Color(0.1f, 1.0f / 3, 2.5f, 0.7f), Color(-0.0f, 1e-8f, 123456.78f, 1)};
  for (const Color& c : cases) {
    Color back;
    ASSERT_TRUE(ParseColor(ColorToString(c), back)) << ColorToString(c);
    EXPECT_EQ(back, c) << ColorToString(c);
  }
  EXPECT_EQ(ColorToString(Color(1, 0.5f, 0, 1)), "1,0.5,0,1");
}

TEST(ColorTest, parse_accepts_spaces_and_three_channels_and_refuses_the_rest) {
  Color c;
  ASSERT_TRUE(ParseColor(" 1, 0.5 ,0 , 0.25", c));
  EXPECT_EQ(c, Color(1, 0.5f, 0, 0.25f));
  ASSERT_TRUE(ParseColor("0.2,0.4,0.6", c));
  // The missing fourth channel becomes 1. The variable still held alpha 0.25 from the parse above,
  // so this also shows that alpha is set and not left over.
  EXPECT_EQ(c, Color(0.2f, 0.4f, 0.6f, 1));

  const char* bad[] = {"",       "1",         "1,2",       "1,2,3,4,5", "a,b,c,d",    "1,,2,3",
                       "1,2,3,", "nan,0,0,1", "inf,0,0,1", "1,2,3,4x",  "1e99,0,0,1", "0x1,0,0,1"};
  for (const char* text : bad) {
    // Filled with distinct values before each attempt, so even a partly parsed text such as
    // "1,2,3,4x" would be seen if it wrote any channel.
    Color keep(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_FALSE(ParseColor(text, keep)) << text;
    EXPECT_EQ(keep, Color(0.1f, 0.2f, 0.3f, 0.4f)) << text;
  }
}

}  // namespace
}  // namespace tv
