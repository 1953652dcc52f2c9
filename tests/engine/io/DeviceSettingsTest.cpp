/*
 * Shows that values set by a test last only until the World static reset, after which the measured
 * memory size and the default quality level are back.
 */
#include <gtest/gtest.h>

#include "engine/core/Statics.h"
#include "engine/io/QualitySettings.h"
#include "engine/io/SystemInfo.h"
#include "tests/engine/io/IoFixtures.h"

namespace tv {
namespace {

TEST(SystemInfoTest, memory_size_is_real_unless_a_test_sets_it) {
  const int real = SystemInfo::systemMemorySize();
  EXPECT_GT(real, 0);
  SystemInfo::SetSystemMemorySize(2048);
  EXPECT_EQ(SystemInfo::systemMemorySize(), 2048);
  RunStaticResets(StaticScope::World);
  EXPECT_EQ(SystemInfo::systemMemorySize(), real);
}

TEST(QualitySettingsTest, level_is_clamped_to_the_existing_levels) {
  // The valid levels are 0 to 5, so 6 and 100 end at 5 and -1 ends at 0. A corrected value logs
  // one error, a valid one none.
  const std::pair<int, int> cases[] = {{0, 0}, {3, 3}, {5, 5}, {6, 5}, {-1, 0}, {100, 5}};
  for (auto& [set, want] : cases) {
    testing::LogCapture log;
    QualitySettings::SetQualityLevel(set);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), want) << set;
    EXPECT_EQ(log.errors.size(), set == want ? 0u : 1u) << set;
  }
  EXPECT_EQ(QualitySettings::names().size(), 6u);
  RunStaticResets(StaticScope::World);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::kDefaultLevel);
}

}  // namespace
}  // namespace tv
