/*
 * Checks comma grouping over the whole signed 64-bit range, where the minus sign takes no digit
 * place: -999 stays ungrouped and -1000 becomes -1,000.
 */
#include "engine/io/NumberFormat.h"

#include <gtest/gtest.h>

#include <climits>

namespace tv {
namespace {

TEST(NumberFormatTest, groups_thousands_with_commas) {
  // LLONG_MIN is included because its magnitude does not fit a long long.
  const std::pair<long long, const char*> cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {-1000, "-1,000"},
      {-999, "-999"},
      {100000, "100,000"},
      {1234567, "1,234,567"},
      {LLONG_MAX, "9,223,372,036,854,775,807"},
      {LLONG_MIN, "-9,223,372,036,854,775,808"},
  };
  for (auto& [v, want] : cases) EXPECT_EQ(FormatThousands(v), want) << v;
}

}  // namespace
}  // namespace tv
