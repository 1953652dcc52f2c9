// Every JSON file the game reads goes through ParseJson (preferences, QA expectations) or
// ParseContentData (content/data). Any bytes: a value or a clean refusal, and whatever is
// accepted reads through JsonGet without throwing and survives a write and a read back.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "content/ContentData.h"
#include "engine/io/Debug.h"
#include "engine/io/Json.h"

namespace {
void Walk(const tv::Json& j, int depth) {
  if (depth > 64 || !j.is_object()) return;
  for (auto& [key, v] : j.items()) {
    (void)tv::JsonGet<int>(j, key, 0);
    (void)tv::JsonGet<unsigned>(j, key, 0u);
    (void)tv::JsonGet<int64_t>(j, key, 0);
    (void)tv::JsonGet<float>(j, key, 0.0f);
    (void)tv::JsonGet<double>(j, key, 0.0);
    (void)tv::JsonGet<bool>(j, key, false);
    (void)tv::JsonGet<std::string>(j, key, "");
    Walk(v, depth + 1);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  tv::Debug::SetStderr(false);
  if (auto j = tv::ParseJson(text)) {
    Walk(*j, 0);
    const std::string again = j->dump(2, ' ', false, tv::Json::error_handler_t::replace);
    if (!tv::ParseJson(again)) std::abort();
  }
  const auto content = tv::ParseContentData(text, "fuzz.json");
  if (!content.is_object()) std::abort();
  Walk(content, 0);
  return 0;
}
