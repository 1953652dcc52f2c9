/*
 * Keeps one process-wide quality level that starts at the default. The setter clamps to the bounds
 * of names(), so the stored level is always a valid index into that list.
 */
#include "engine/io/QualitySettings.h"

#include <fmt/format.h>

#include "engine/core/Statics.h"
#include "engine/io/Debug.h"

namespace tv {
namespace {
int& Level() {
  static int level = QualitySettings::kDefaultLevel;
  return level;
}
}  // namespace

const std::vector<std::string>& QualitySettings::names() {
  static const std::vector<std::string> n = {"Very Low", "Low",       "Medium",
                                             "High",     "Very High", "Ultra"};
  return n;
}

int QualitySettings::GetQualityLevel() { return Level(); }

void QualitySettings::SetQualityLevel(int level) {
  // The callback puts the default level back when statics are reset.
  RegisterStaticReset("QualitySettings::level", [] { Level() = kDefaultLevel; });
  const int last = static_cast<int>(names().size()) - 1;
  if (level < 0 || level > last) {
    // With six names, 9 becomes 5 and -1 becomes 0.
    const int clamped = level < 0 ? 0 : last;
    Debug::LogError(fmt::format("QualitySettings: level {} does not exist; using {} ({})", level,
                                clamped, names()[clamped]));
    level = clamped;
  }
  Level() = level;
}

}  // namespace tv
