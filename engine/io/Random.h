#pragma once
#include <cstdint>

namespace tv {

// The engine's one random generator (a Mersenne twister). Seeded with InitState (--seed, tests);
// until then it starts from the machine's entropy. Results for a seed are the same on every
// platform: no standard distributions are used, as their output differs between libraries.
struct Random {
  static void InitState(uint32_t seed);

  // a..b-1; a when a == b; for a > b the range (b, a], i.e. b+1..a, as the engine always did.
  static int Range(int a, int b);
  // a..b, both included.
  static float Range(float a, float b);
  // 0..1, both included.
  static float value();
};

}  // namespace tv
