/*
 * Tests numbers and vectors against limits and logs a rejected one; the result tells the caller
 * whether to use it.
 */
#include "engine/io/ValueGuard.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/io/Debug.h"

namespace tv {

bool ValueGuard::Accept(std::string_view what, double v, double lo, double hi) {
  // The finite test also keeps infinity out when a bound is itself infinite.
  if (std::isfinite(v) && v >= lo && v <= hi) return true;
  Debug::LogError(fmt::format(
      "{}: {} is not a usable value (finite, {:g} to {:g}); keeping the old one", what, v, lo, hi));
  return false;
}

bool ValueGuard::Accept(std::string_view what, const Vector3& v, double limit) {
  // Stops at the first bad component, so a vector logs one line at most.
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(v[i]) || std::fabs(v[i]) > limit) {
      Debug::LogError(fmt::format(
          "{}: ({}, {}, {}) is not a usable value (finite, within {:g}); keeping the old one", what,
          v.x, v.y, v.z, limit));
      return false;
    }
  return true;
}

}  // namespace tv
