/*
 * Keeps one process-wide table from asset kind to its path check; registering a kind again
 * replaces its check.
 */
#include "engine/scene/AssetTypes.h"

#include <map>

namespace tv {
namespace {
std::map<std::string, std::function<bool(const std::string&)>>& Table() {
  static std::map<std::string, std::function<bool(const std::string&)>> t;
  return t;
}
}  // namespace

void AssetTypes::Register(const std::string& type, std::function<bool(const std::string&)> exists) {
  Table()[type] = std::move(exists);
}

bool AssetTypes::Known(const std::string& type) { return Table().count(type) != 0; }

bool AssetTypes::Exists(const std::string& type, const std::string& path) {
  auto it = Table().find(type);
  // A kind registered with an empty function also accepts every path, so the empty check must come
  // before the call.
  return it == Table().end() || !it->second || it->second(path);
}

std::vector<std::string> AssetTypes::Names() {
  std::vector<std::string> out;
  for (auto& [n, f] : Table()) out.push_back(n);
  return out;
}

}  // namespace tv
