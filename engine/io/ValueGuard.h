#pragma once
#include <string_view>

#include "engine/math/MathTypes.h"

namespace tv {

// The check at the boundary where a value from data or a script reaches physics, a clock or a
// conversion: finite and within [lo, hi]. A value that fails gives one error line naming it, and
// the caller keeps the old value.
struct ValueGuard {
  static bool Accept(std::string_view what, double v, double lo, double hi);
  // Every component finite and within [-limit, limit].
  static bool Accept(std::string_view what, const Vector3& v, double limit);
};

}  // namespace tv
