#include "engine/io/NumberFormat.h"

#include <algorithm>

namespace tv {

std::string FormatThousands(long long value) {
  // Work on the magnitude as unsigned so the most negative value does not overflow.
  unsigned long long mag = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                     : static_cast<unsigned long long>(value);
  std::string out;
  int digits = 0;
  do {
    if (digits > 0 && digits % 3 == 0) out.push_back(',');
    out.push_back(static_cast<char>('0' + mag % 10));
    mag /= 10;
    ++digits;
  } while (mag != 0);
  if (value < 0) out.push_back('-');
  std::reverse(out.begin(), out.end());
  return out;
}

}  // namespace tv
