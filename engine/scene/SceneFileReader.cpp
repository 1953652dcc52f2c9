/*
 * Reads scene, blueprint and build list files and hands their JSON to the plan compiler and
 * builder. A scene is compiled and built at once; a blueprint is only registered, and its plan is
 * compiled on the first build and reused after that. Failures go through one error function into a
 * shared list that TakeErrors empties. A shared counter tells blueprint builders whether they run
 * inside a scene build, which decides how their objects are marked.
 */
#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/io/Debug.h"
#include "engine/io/FileUtil.h"
#include "engine/io/Resources.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/ScenePlan.h"
#include "engine/scene/SceneValues.h"
#include "engine/ui/RectTransform.h"

namespace tv::scenefile {
namespace {
std::vector<std::string>& Collected() {
  static std::vector<std::string> lines;
  return lines;
}

// An empty path is written as "/", so an error about the whole document still has the three parts
// file, path and text.
void Error(const std::string& file, const std::string& path, const std::string& what) {
  std::string line = fmt::format("{}: {}: {}", file, path.empty() ? "/" : path, what);
  Debug::LogError(line);
  Collected().push_back(std::move(line));
}

// Every object the loader builds for a scene (not those code makes at run time) is scene data.
int g_sceneBuild = 0;

struct PrefabDoc {
  std::shared_ptr<const Json> doc;
  std::string file;
  std::shared_ptr<Plan> plan;  // compiled on first build
  // Set while this blueprint's plan is being built, so a placement that leads back to it is
  // noticed, also through other blueprints: A places B, B places A.
  bool building = false;
};
}  // namespace

void ReportError(const std::string& file, const std::string& objectPath, const std::string& what) {
  Error(file, objectPath, what);
}
void ReportLoadError(const std::string& file, const std::string& path, const std::string& what) {
  Error(file, path, what);
}

std::vector<std::string> TakeErrors() {
  std::vector<std::string> out;
  out.swap(Collected());
  return out;
}

// On failure `out` becomes an empty object, so a caller never sees half-parsed content.
bool ReadFile(const std::filesystem::path& path, Json& out) {
  // Checked as it is opened: a regular file of bounded size, never a FIFO or a device.
  const FileRead read = ReadRegularFile(path, 64u << 20);
  if (!read.ok()) {
    Error(path.string(), "/", read.error.empty() ? "not a readable file" : read.error);
    out = Json::object();
    return false;
  }
  std::stringstream ss;
  ss << read.data;
  // The parser reports through exceptions; they stop here, as one line naming the spot.
  try {
    out = Json::parse(ss.str(), nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
  } catch (const Json::exception& e) {
    std::string where = e.what();
    // The parser's message can quote bytes of the file. Control and non-ASCII bytes become '?', so
    // a newline in the text cannot split the error line.
    for (char& ch : where)
      if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) >= 0x7f) ch = '?';
    Error(path.string(), "/", where);
    out = Json::object();
    return false;
  }
  return true;
}

std::vector<GameObject*> BuildScene(const Json& doc, const std::string& file) {
  World::ConstructionScope scope;
  ++g_sceneBuild;
  // The plan's steps point into the JSON, so it gets its own shared copy instead of relying on the
  // caller's `doc`.
  auto plan = CompileScene(std::make_shared<const Json>(doc), file);
  auto roots = BuildPlan(*plan, nullptr, true);
  --g_sceneBuild;  // before the scope ends: what wakes up and builds is not scene data
  return roots;
}

void RegisterPrefab(const Json& doc, const std::string& file) {
  if (!doc.is_object() || !doc.contains("prefab") || !doc["prefab"].is_string()) {
    Error(file, "/", "a blueprint file needs a \"prefab\" name");
    return;
  }
  const std::string name = doc["prefab"].get<std::string>();
  auto d = std::make_shared<PrefabDoc>();
  d->doc = std::make_shared<const Json>(doc);
  d->file = file;
  // The lambda shares ownership of the PrefabDoc, which keeps the document and its plan alive for
  // as long as the builder is registered.
  Prefabs::Register(name, [d, name](Transform* parent) -> GameObject* {
    if (d->building) {
      Error(d->file, "/", fmt::format("blueprint {} places itself", name));
      return nullptr;
    }
    // Compiling looks up the blueprints this one places. Waiting until the first build lets files
    // name each other whatever order they were registered in.
    if (!d->plan) d->plan = CompilePrefab(d->doc, d->file);
    d->building = true;
    auto roots = BuildPlan(*d->plan, parent, g_sceneBuild > 0);
    d->building = false;
    return roots.empty() ? nullptr : roots[0];
  });
}

void RegisterPrefabFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
  if (ec) Error(folder.string(), "/", "blueprint folder cannot be read");
  // Directory order is unspecified. Sorting makes the first path win everywhere: with a.json and
  // b.json both naming Crate, a.json is kept.
  std::sort(files.begin(), files.end());
  // One name, one blueprint: a second file with a name already taken is refused, so
  // Instantiate never depends on which file was read last.
  std::map<std::string, std::string> seen;
  for (const auto& f : files) {
    Json doc;
    if (!ReadFile(f, doc)) continue;
    const std::string file = f.lexically_relative(folder.parent_path()).string();
    // A document without a usable name passes through to RegisterPrefab, which reports it.
    if (doc.is_object() && doc.contains("prefab") && doc["prefab"].is_string()) {
      const std::string name = doc["prefab"].get<std::string>();
      auto [it, fresh] = seen.emplace(name, file);
      if (!fresh) {
        Error(file, "/", fmt::format("blueprint {} is already defined in {}", name, it->second));
        continue;
      }
    }
    RegisterPrefab(doc, file);
  }
}

std::vector<std::string> ReadBuildList(const std::filesystem::path& file) {
  Json doc;
  std::vector<std::string> out;
  if (!ReadFile(file, doc)) return out;
  if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
    Error(file.string(), "/", "a build list needs a \"scenes\" list");
    return out;
  }
  std::set<std::string> seen;
  // Refused entries leave no gap: Menu, Menu, Level gives Menu at 0 and Level at 1.
  for (const Json& n : doc["scenes"]) {
    if (!n.is_string() || n.get<std::string>().empty()) {
      Error(file.string(), "/", "a scene name must be a text");
      continue;
    }
    if (!seen.insert(n.get<std::string>()).second) {
      Error(file.string(), "/", fmt::format("scene {} listed twice", n.get<std::string>()));
      continue;
    }
    out.push_back(n.get<std::string>());
  }
  return out;
}

}  // namespace tv::scenefile
