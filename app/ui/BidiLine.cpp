#include "app/ui/BidiLine.h"

#include <fribidi.h>

#include <algorithm>
#include <limits>

namespace tv {

uint32_t BidiLine::NextCodePoint(const std::string& s, size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  int n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
  if (n < 0 || i + static_cast<size_t>(n) >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  uint32_t cp = n == 0 ? b : b & (0x3F >> n);
  for (int k = 1; k <= n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += static_cast<size_t>(n) + 1;
  return cp;
}

bool BidiLine::IsArabic(uint32_t cp) {
  return (cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) ||
         (cp >= 0xFB50 && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF);
}

std::vector<BidiRun> BidiLine::Split(const std::string& utf8, bool& rightToLeft) {
  std::vector<FriBidiChar> cps;
  std::vector<size_t> at;  // byte offset of each code point, and the end
  for (size_t i = 0; i < utf8.size();) {
    at.push_back(i);
    cps.push_back(NextCodePoint(utf8, i));
  }
  at.push_back(utf8.size());
  rightToLeft = false;
  if (cps.empty()) return {};
  const auto n = static_cast<FriBidiStrIndex>(cps.size());
  std::vector<FriBidiCharType> types(cps.size());
  std::vector<FriBidiBracketType> brackets(cps.size());
  std::vector<FriBidiLevel> levels(cps.size(), 0);
  fribidi_get_bidi_types(cps.data(), n, types.data());
  fribidi_get_bracket_types(cps.data(), n, types.data(), brackets.data());
  FriBidiParType base = FRIBIDI_PAR_ON;
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()) ==
      0)
    std::fill(levels.begin(), levels.end(), FriBidiLevel{0});  // no memory: draw it as it is
  rightToLeft = FRIBIDI_IS_RTL(base);

  // Runs in reading order: one level and one font each. A space inside Arabic stays in its font
  // so a phrase is shaped in one piece.
  struct Span {
    size_t from, to;
    FriBidiLevel level;
    bool arabic;
  };
  std::vector<Span> spans;
  bool prevArabic = false;
  for (size_t k = 0; k < cps.size(); ++k) {
    const bool arabic =
        IsArabic(cps[k]) || (cps[k] == ' ' && prevArabic && levels[k] == levels[k - 1]);
    prevArabic = arabic;
    if (!spans.empty() && spans.back().level == levels[k] && spans.back().arabic == arabic)
      spans.back().to = k + 1;
    else
      spans.push_back({k, k + 1, levels[k], arabic});
  }
  // Screen order: from the highest level down to the lowest odd one, every stretch of runs at
  // that level or above turns around.
  FriBidiLevel high = 0, lowOdd = std::numeric_limits<FriBidiLevel>::max();
  for (const Span& s : spans) {
    high = std::max(high, s.level);
    if (s.level % 2) lowOdd = std::min(lowOdd, s.level);
  }
  for (int lv = high; lv >= lowOdd && lv > 0; --lv)
    for (size_t a = 0; a < spans.size();) {
      if (spans[a].level < lv) {
        ++a;
        continue;
      }
      size_t b = a;
      while (b < spans.size() && spans[b].level >= lv) ++b;
      std::reverse(spans.begin() + static_cast<long>(a), spans.begin() + static_cast<long>(b));
      a = b;
    }
  std::vector<BidiRun> runs;
  runs.reserve(spans.size());
  for (const Span& s : spans)
    runs.push_back({utf8.substr(at[s.from], at[s.to] - at[s.from]), s.level % 2 == 1, s.arabic});
  return runs;
}

}  // namespace tv
