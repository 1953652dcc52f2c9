/*
 * Converts colours between float, byte and text forms and between gamma and linear space. Text is
 * parsed field by field through ParseFloat, and one bad field fails the whole colour.
 */
#include "engine/math/Color.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/math/Mathf.h"

namespace tv {
namespace {
uint8_t ToByte(float channel) {
  // Converting NaN to an integer is undefined in C++, so it becomes 0 first.
  if (std::isnan(channel)) return 0;
  // Product in float, as the engine computes it, so exact halves (0.5 -> 127.5) go to even.
  return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(channel) * 255.0f));
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool ParseFloat(std::string_view s, float& out) {
  s = Trim(s);
  if (s.empty()) return false;
  // from_chars does not accept a leading plus sign.
  if (s.front() == '+') s.remove_prefix(1);
  float v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The end check refuses trailing text such as "0.5x"; from_chars also reads "inf" and "nan",
  // which the finite test refuses.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}
}  // namespace

Color Color::gamma() const {
  return {Mathf::LinearToGammaSpace(r), Mathf::LinearToGammaSpace(g), Mathf::LinearToGammaSpace(b),
          a};
}

Color Color::linear() const {
  return {Mathf::GammaToLinearSpace(r), Mathf::GammaToLinearSpace(g), Mathf::GammaToLinearSpace(b),
          a};
}

Color Color::Lerp(const Color& from, const Color& to, float t) {
  // Keeps the blend between the two colours: t = 2 gives `to`, not a colour beyond it.
  t = Mathf::Clamp01(t);
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

Color32 Color32::From(const Color& c) {
  return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

Color Color32::ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

std::string ColorToString(const Color& c) {
  // fmt's default float form is the shortest text that reads back as the same float.
  return fmt::format("{},{},{},{}", c.r, c.g, c.b, c.a);
}

bool ParseColor(const std::string& text, Color& out) {
  // Alpha starts at 1 and keeps that value when only three fields are given.
  float v[4] = {0, 0, 0, 1};
  std::string_view rest = text;
  int n = 0;
  while (true) {
    // A fifth field is refused before it could be written past the array.
    if (n == 4) return false;
    size_t comma = rest.find(',');
    // Without another comma the substring runs to the end. "1,0,0," fails here, as its fourth
    // field is empty.
    if (!ParseFloat(rest.substr(0, comma), v[n])) return false;
    ++n;
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  if (n < 3) return false;
  // Written only after every field has parsed, so a failure leaves the caller's colour alone.
  out = Color(v[0], v[1], v[2], v[3]);
  return true;
}

}  // namespace tv
