#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tv {

// One stretch of a line drawn in one direction with one font.
struct BidiRun {
  std::string text;  // in reading order
  bool rightToLeft = false;
  bool arabic = false;  // drawn in the Arabic font
};

// A line of mixed Arabic and Latin text split into runs by the Unicode bidirectional algorithm
// (FriBidi): an English word or a number inside Arabic keeps its own left-to-right order, and
// the runs come in the order they appear on screen, left to right.
class BidiLine {
 public:
  // `rightToLeft` receives the line's own direction (its first strong letter; left to right when
  // it has none).
  static std::vector<BidiRun> Split(const std::string& utf8, bool& rightToLeft);

  // Decodes one code point; bad bytes read as U+FFFD and move on by one.
  static uint32_t NextCodePoint(const std::string& s, size_t& i);
  static bool IsArabic(uint32_t cp);
};

}  // namespace tv
