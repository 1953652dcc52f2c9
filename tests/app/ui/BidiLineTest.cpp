#include "app/ui/BidiLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

// A run as the table writes it: its text, 'R' or 'L' for its direction, 'a' for the Arabic font.
std::string Describe(const std::vector<BidiRun>& runs) {
  std::string out;
  for (const BidiRun& r : runs) {
    if (!out.empty()) out += " | ";
    out += r.text + " " + (r.rightToLeft ? "R" : "L") + (r.arabic ? "a" : "");
  }
  return out;
}

TEST(BidiLineTest, a_mixed_line_comes_out_in_screen_order_with_each_run_in_its_own_direction) {
  struct Case {
    const char* text;
    bool rightToLeft;
    const char* runs;  // left to right on screen
  };
  const Case cases[] = {
      {"PLAY", false, "PLAY L"},
      {"العب", true, "العب Ra"},
      {"تجربة القيادة", true, "تجربة القيادة Ra"},  // one piece: the space joins the phrase
      // A number inside Arabic keeps its digits in order, on the left of the word before it.
      {"شارك +500", true, "500 L | + R | شارك  Ra"},
      {"سيارة 11", true, "11 L | سيارة  Ra"},
      // An English word inside an Arabic sentence, and Arabic inside an English one.
      {"اضغط PLAY الآن", true, "الآن Ra |   R | PLAY L | اضغط  Ra"},
      {"Tap العب now", false, "Tap  L | العب Ra |  now L"},
      {"جارٍ التحميل...", true, "... R | جارٍ التحميل Ra"},
      {"+200", false, "+200 L"},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    bool rtl = !c.rightToLeft;
    EXPECT_EQ(Describe(BidiLine::Split(c.text, rtl)), c.runs);
    EXPECT_EQ(rtl, c.rightToLeft);
  }
}

TEST(BidiLineTest, broken_bytes_are_drawn_as_replacement_marks_without_losing_the_rest) {
  bool rtl = true;
  const std::string broken = std::string("AB\xff") + "C\xd8";  // a stray byte and a cut letter
  const auto runs = BidiLine::Split(broken, rtl);
  EXPECT_FALSE(rtl);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, broken);  // the bytes as they were: the drawer shows U+FFFD for them
  size_t i = 2;
  EXPECT_EQ(BidiLine::NextCodePoint(broken, i), 0xFFFDu);
  EXPECT_EQ(i, 3u);
}

}  // namespace
}  // namespace tv
