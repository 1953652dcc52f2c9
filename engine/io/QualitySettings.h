#pragma once
#include <string>
#include <vector>

namespace tv {

// The graphics quality level the renderer reads: 0 "Very Low" .. 5 "Ultra".
struct QualitySettings {
  static constexpr int kDefaultLevel = 2;  // "Medium", the phone default
  static int GetQualityLevel();
  static void SetQualityLevel(int level);  // outside 0..5: clamped, one logged line
  static const std::vector<std::string>& names();
};

}  // namespace tv
