// Every JSON file the game reads goes through ParseJson (preferences, QA expectations) or the
// scene-file reader (scenes, blueprints, content data). Any bytes: a value or one clean refusal,
// and whatever is accepted reads through JsonGet without throwing and survives a write and a
// read back.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/io/Debug.h"
#include "engine/io/Json.h"
#include "engine/scene/SceneFile.h"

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

const std::filesystem::path& Scratch() {
  static const std::filesystem::path p = [] {
    std::error_code ec;
    const auto shm = std::filesystem::path("/dev/shm");
    const auto dir =
        std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
    return dir / ("tv-json-fuzz-" + std::to_string(::getpid()) + ".json");
  }();
  return p;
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
  // The scene-file reader reads from a file, as the game does.
  {
    std::ofstream out(Scratch(), std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  tv::Json j;
  if (tv::scenefile::ReadFile(Scratch(), j)) Walk(j, 0);
  (void)tv::scenefile::TakeErrors();
  return 0;
}
