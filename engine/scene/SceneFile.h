#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tv {

class GameObject;
class Scene;
class Transform;

// Scene and blueprint files (content/README.md describes the format). Every name in a file is
// checked through the class registry when it loads: each unknown class, field, operation,
// argument kind, broken reference or missing asset is one error line naming the file, the object
// path and the name, and everything else still loads.
namespace scenefile {

using Json = nlohmann::ordered_json;

// One load error: logged, and kept for --check and tests until taken.
void ReportError(const std::string& file, const std::string& objectPath, const std::string& what);
// Errors of every load since the last Take (all files).
std::vector<std::string> TakeErrors();

// Reads a file with comments allowed. False (and one error) when it cannot be read or parsed.
bool ReadFile(const std::filesystem::path& path, Json& out);

// Builds the objects of a scene document into the scene being built. `file` names it in errors.
// Returns the root objects it made.
std::vector<GameObject*> BuildScene(const Json& doc, const std::string& file);

// Registers every blueprint file below `folder` with the blueprint registry by its "prefab"
// name; each is parsed once, when first built.
void RegisterPrefabFolder(const std::filesystem::path& folder);
// One blueprint document registered under its name (tests).
void RegisterPrefab(const Json& doc, const std::string& file);

// The build list file: names in build order. Empty (and one error) when unreadable.
std::vector<std::string> ReadBuildList(const std::filesystem::path& file);

// The live scene, in the same format: objects the files built (not those code made while
// running), every settable registered field, references as paths from the scene root.
Json DumpScene(const Scene& scene);
// One object tree, references outside it written as null (prefab documents, tests).
Json DumpObject(const GameObject& go);

// A JSON Schema of the format, from the registry.
Json Schema();

}  // namespace scenefile
}  // namespace tv
