/*
 * Runs a table of values through ConvertValue and checks both the returned verdict and, on
 * success, the exact result. The rows cover numbers, text and booleans converted to Int, Float and
 * Bool, with refusals for input that has no faithful counterpart.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Value.h"

namespace tv {
namespace {

// One row: the input, the kind asked for, whether conversion should succeed and the expected
// value. For refused rows out is an unused placeholder.
struct ConversionCase {
  Value in;
  ValueKind want;
  bool ok;
  Value out;
};

TEST(ValueConversion, script_and_binding_values_convert_or_are_refused_never_garbage) {
  const float inf = std::numeric_limits<float>::infinity();
  // Casting NaN, infinity or an out-of-range float to int is undefined behaviour in C++, so these
  // inputs have to be caught before any cast.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Floats are cut towards zero, so -2.9 gives -2 where rounding down would give -3. A 32-bit int
  // ends at 2147483647, which rules out 1e10 and the text "99999999999" alike.
  const ConversionCase cases[] = {
      {Value(2.9f), ValueKind::Int, true, Value(2)},
      {Value(-2.9f), ValueKind::Int, true, Value(-2)},
      {Value(3), ValueKind::Float, true, Value(3.0f)},
      {Value(std::string("42")), ValueKind::Int, true, Value(42)},
      {Value(std::string("1.5")), ValueKind::Float, true, Value(1.5f)},
      {Value(std::string("-0.25")), ValueKind::Float, true, Value(-0.25f)},
      {Value(std::string("true")), ValueKind::Bool, true, Value(true)},
      {Value(std::string("0")), ValueKind::Bool, true, Value(false)},
      {Value(true), ValueKind::Int, true, Value(1)},
      // A float an int cannot hold is refused, not wrapped to some other number.
      {Value(1e10f), ValueKind::Int, false, Value{}},
      {Value(-1e10f), ValueKind::Int, false, Value{}},
      {Value(inf), ValueKind::Int, false, Value{}},
      {Value(nan), ValueKind::Int, false, Value{}},
      // Text that is not a plain finite number is refused.
      {Value(std::string("nan")), ValueKind::Float, false, Value{}},
      {Value(std::string("inf")), ValueKind::Float, false, Value{}},
      {Value(std::string("1e999")), ValueKind::Float, false, Value{}},
      {Value(std::string("1.5x")), ValueKind::Float, false, Value{}},
      {Value(std::string("")), ValueKind::Float, false, Value{}},
      {Value(std::string("99999999999")), ValueKind::Int, false, Value{}},
      {Value(std::string("seven")), ValueKind::Int, false, Value{}},
      {Value(std::string("yes")), ValueKind::Bool, false, Value{}},
  };
  int row = 0;
  for (const auto& c : cases) {
    Value out;
    EXPECT_EQ(ConvertValue(c.in, c.want, out), c.ok) << "case " << row;
    // After a refusal the content of out is not checked, so callers should go by the return value.
    if (c.ok) {
      EXPECT_EQ(out, c.out) << "case " << row;
    }
    ++row;
  }
}

}  // namespace
}  // namespace tv
