#pragma once
#include <cstdint>
#include <string>

namespace tv {

struct Color32;

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color&) const = default;

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }

  // sRGB transfer on r, g, b (alpha kept), not clamped: HDR values above 1 stay above 1.
  Color gamma() const;                                         // linear to gamma space
  Color linear() const;                                        // gamma to linear space
  static Color Lerp(const Color& a, const Color& b, float t);  // t clamped to 0..1

  // Component-wise, all four channels, as colour arithmetic in the engine works.
  friend constexpr Color operator+(const Color& a, const Color& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
  }
  friend constexpr Color operator-(const Color& a, const Color& b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
  }
  friend constexpr Color operator*(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
  }
  friend constexpr Color operator*(const Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a * k};
  }
  friend constexpr Color operator*(float k, const Color& c) { return c * k; }
  friend constexpr Color operator/(const Color& c, float k) {
    return {c.r / k, c.g / k, c.b / k, c.a / k};
  }
};

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  constexpr Color32() = default;
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color32&) const = default;

  // Each channel clamped to 0..1, times 255, rounded to nearest with halves to even.
  static Color32 From(const Color& c);
  Color ToColor() const;
};

// "r,g,b,a" with enough digits to read back the same floats.
std::string ColorToString(const Color& c);
// Reads "r,g,b,a" (or "r,g,b" with alpha 1); spaces around numbers allowed. False, and `out`
// untouched, for anything else (including non-finite numbers).
bool ParseColor(const std::string& text, Color& out);

}  // namespace tv
