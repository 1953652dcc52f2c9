/*
 * Keeps assets in a map by path, each beside the type it was registered under. Every entry point
 * normalizes the path first, so outer slashes make no difference. The header's Load casts the
 * untyped pointer back to T and relies on the type check in LoadUntyped for that cast to be valid.
 */
#include "engine/io/Resources.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdlib>
#include <unordered_map>

#include "engine/io/Debug.h"

namespace tv {
namespace {
struct Asset {
  std::shared_ptr<void> ptr;
  std::type_index type;
};

std::unordered_map<std::string, Asset>& Registry() {
  static std::unordered_map<std::string, Asset> r;
  return r;
}

// "/Cars/Red/" and "Cars/Red" name the same asset.
std::string Normalize(std::string_view path) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);
  return std::string(path);
}

// Readable type name for log lines; falls back to the raw name when demangling fails. The
// demangler allocates its result with malloc, so it must be freed here, after the copy.
std::string TypeName(std::type_index t) {
  int status = 0;
  char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && d ? d : t.name();
  std::free(d);
  return out;
}
}  // namespace

void Resources::Register(const std::string& path, std::shared_ptr<void> asset,
                         std::type_index type) {
  const std::string key = Normalize(path);
  // Refused before the map is touched, so an asset already at this path stays.
  if (!asset) {
    Debug::LogError(fmt::format("Resources: null asset registered at '{}'; ignored", key));
    return;
  }
  // Registering a path again replaces both the asset and its type.
  Registry().insert_or_assign(key, Asset{std::move(asset), type});
}

std::shared_ptr<void> Resources::LoadUntyped(const std::string& path, std::type_index want) {
  const std::string key = Normalize(path);
  auto& r = Registry();
  auto it = r.find(key);
  if (it == r.end()) {
    Debug::LogError(fmt::format("Resources: nothing at '{}'", key));
    return nullptr;
  }
  // The match is exact: an asset registered as a derived type is not found through its base.
  if (it->second.type != want) {
    Debug::LogError(fmt::format("Resources: '{}' is a {}, not a {}", key, TypeName(it->second.type),
                                TypeName(want)));
    return nullptr;
  }
  // The caller shares ownership, so the asset outlives Unregister or Clear while held.
  return it->second.ptr;
}

bool Resources::Exists(const std::string& path) { return Registry().count(Normalize(path)) != 0; }

void Resources::Unregister(const std::string& path) { Registry().erase(Normalize(path)); }

void Resources::Clear() { Registry().clear(); }

}  // namespace tv
