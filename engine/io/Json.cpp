#include "engine/io/Json.h"

#include <fmt/format.h>

#include "engine/io/Debug.h"
#include "engine/io/FileUtil.h"

namespace tv {
namespace fs = std::filesystem;

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
  // The parser reports through exceptions; they stop here.
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    if (error) {
      // The message may quote the bad bytes; keep the log line plain text.
      *error = e.what();
      for (char& c : *error) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7f) c = '?';
      }
    }
    return std::nullopt;
  }
}

std::optional<Json> LoadJsonFile(const fs::path& path) {
  std::error_code ec;
  const auto status = fs::status(path, ec);
  if (status.type() == fs::file_type::not_found) return std::nullopt;
  if (ec) {
    Debug::LogError(fmt::format("{}: cannot read: {}", path.string(), ec.message()));
    return std::nullopt;
  }
  if (!fs::is_regular_file(status)) {
    MoveAside(path, "not a file");
    return std::nullopt;
  }
  auto text = ReadFile(path);
  if (!text) {
    MoveAside(path, "cannot be read");
    return std::nullopt;
  }
  std::string error;
  auto j = ParseJson(*text, &error);
  if (!j) {
    MoveAside(path, "not valid JSON: " + error);
    return std::nullopt;
  }
  return j;
}

bool SaveJsonFile(const fs::path& path, const Json& j) {
  if (path.has_parent_path()) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
  }
  // Replace rather than throw on text that is not UTF-8.
  std::string text = j.dump(2, ' ', false, Json::error_handler_t::replace);
  text += '\n';
  return AtomicWriteFile(path, text);
}

}  // namespace tv
