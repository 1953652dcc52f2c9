// QA scripts come from files anyone can write: the parser stops at the first bad line with a
// reason, and never crashes on any bytes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/qa/QaScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const tv::qa::ParsedScript parsed = tv::qa::ParseScript(text);
  if (parsed.errorLine < 0) std::abort();
  if (parsed.errorLine > 0 && parsed.error.empty()) std::abort();  // every refusal says why
  return 0;
}
