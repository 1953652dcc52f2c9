#pragma once
#include <string>

namespace tv {

// Digit grouping with "," for thousands, no decimals: 1234567 -> "1,234,567", -1000 -> "-1,000".
std::string FormatThousands(long long value);

}  // namespace tv
