#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace tv {

using Json = nlohmann::ordered_json;

// What LoadJsonFile found.
enum class JsonFileState {
  Missing,     // nothing there: a first run
  Loaded,      // parsed
  MovedAside,  // damaged (not JSON, too large): logged and moved aside
  Unreadable,  // there but not readable now (permissions, a folder, a FIFO, a device): logged,
               // left alone; whoever owns it must not write over it
};

// Missing file: nullopt, silently (a first run). A file that cannot be parsed or is past
// `maxBytes`: one logged line, the file moved aside ("<name>.corrupt-<time>"), nullopt. A file
// that cannot be read now: one logged line, the file left as it is, nullopt.
std::optional<Json> LoadJsonFile(const std::filesystem::path& path, JsonFileState* state = nullptr,
                                 size_t maxBytes = 16u << 20);

// Two-space indent, written atomically; creates the folder. False (and one logged line) on
// failure, the old file then untouched.
bool SaveJsonFile(const std::filesystem::path& path, const Json& j);

// Parses text without throwing; nullopt on bad JSON, `error` (when given) says where.
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);

// j[key] when j is an object holding key with a value of T's kind, else def. Never throws.
// Integers must fit T; floating types take any number; strings only strings; bools only bools.
template <class T>
T JsonGet(const Json& j, std::string_view key, T def) {
  if (!j.is_object()) return def;
  auto it = j.find(key);
  if (it == j.end()) return def;
  const Json& v = *it;
  if constexpr (std::is_same_v<T, Json>) {
    return v;
  } else if constexpr (std::is_same_v<T, bool>) {
    return v.is_boolean() ? v.get<bool>() : def;
  } else if constexpr (std::is_integral_v<T>) {
    if (v.is_number_unsigned()) {
      const auto u = v.get<uint64_t>();
      return u <= static_cast<uint64_t>(std::numeric_limits<T>::max()) ? static_cast<T>(u) : def;
    }
    if (v.is_number_integer()) {
      const auto i = v.get<int64_t>();
      if constexpr (std::is_signed_v<T>) {
        return i >= std::numeric_limits<T>::min() && i <= std::numeric_limits<T>::max()
                   ? static_cast<T>(i)
                   : def;
      } else {
        return i >= 0 && static_cast<uint64_t>(i) <= std::numeric_limits<T>::max()
                   ? static_cast<T>(i)
                   : def;
      }
    }
    return def;
  } else if constexpr (std::is_floating_point_v<T>) {
    return v.is_number() ? static_cast<T>(v.get<double>()) : def;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return v.is_string() ? v.get<std::string>() : def;
  } else {
    static_assert(sizeof(T) == 0, "JsonGet: unsupported type");
  }
}

inline std::string JsonGet(const Json& j, std::string_view key, const char* def) {
  return JsonGet<std::string>(j, key, std::string(def));
}

}  // namespace tv
