/*
 * Draws integers and floats from one shared generator, seeded on first use unless InitState came
 * first. Both kinds of draw advance the same sequence, so repeatable results need the same calls
 * in the same order.
 */
#include "engine/io/Random.h"

#include <random>

namespace tv {
namespace {
struct State {
  std::mt19937 gen;
  bool seeded = false;
};

State& S() {
  static State s;
  return s;
}

std::mt19937& Gen() {
  auto& s = S();
  if (!s.seeded) {
    s.gen.seed(std::random_device{}());
    s.seeded = true;
  }
  return s.gen;
}

// Uniform in 0..span-1 for 1 <= span <= 2^32, by rejection so no value is favoured.
uint64_t Below(uint64_t span) {
  constexpr uint64_t kOutcomes = uint64_t{1} << 32;
  // The largest multiple of span within 2^32: for span 10 it is 4294967290, so the top six
  // outcomes are redrawn.
  const uint64_t limit = kOutcomes / span * span;
  uint64_t x;
  do {
    x = Gen()();
  } while (x >= limit);
  return x % span;
}
}  // namespace

void Random::InitState(uint32_t seed) {
  S().gen.seed(seed);
  S().seeded = true;
}

int Random::Range(int a, int b) {
  if (a == b) return a;
  // Range(5, 2) gives lo 3 and span 3, so 3, 4 or 5. 64-bit arithmetic keeps far-apart bounds from
  // overflowing.
  const int64_t lo = a < b ? a : int64_t{b} + 1;
  const uint64_t span = static_cast<uint64_t>(a < b ? int64_t{b} - a : int64_t{a} - b);
  return static_cast<int>(lo + static_cast<int64_t>(Below(span)));
}

float Random::value() { return static_cast<float>(static_cast<double>(Gen()()) / 4294967295.0); }

float Random::Range(float a, float b) {
  const float t = value();
  // Rounding in a + (b - a) could miss b, so the top end is returned exactly.
  if (t >= 1.0f) return b;
  return a + (b - a) * t;
}

}  // namespace tv
