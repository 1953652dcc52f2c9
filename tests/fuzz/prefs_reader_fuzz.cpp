// The preferences file is read before anything in it is trusted: any bytes give a clean answer,
// never a crash, a hang or an exception out of the reader.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/io/PlayerPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  int kept = 0, skipped = 0;
  if (!tv::PlayerPrefs::ReadText(text, kept, skipped) && (kept != 0 || skipped != 0)) std::abort();
  if (kept < 0 || skipped < 0) std::abort();
  return 0;
}
