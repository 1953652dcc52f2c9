#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Reflector.h"
#include "engine/scene/SceneValues.h"

namespace tv {
class GameObject;
class Transform;
}  // namespace tv

namespace tv::scenefile {

// A scene or blueprint file checked and turned into build steps once: classes, fields and
// values are looked up and converted when the file is compiled, so building a copy only makes
// objects and sets values. References and bindings name objects of the copy, so they are
// resolved when it is built.
struct FieldStep {
  const FieldInfo* field = nullptr;
  Value value;                 // ready to set, for values that name no object
  const Json* json = nullptr;  // references and bindings: resolved per build
};

struct ComponentStep {
  const ClassInfo* cls = nullptr;
  bool add = true;  // false: the object's own (a transform) or, in a modification, the n-th
  int index = 0;
  std::vector<FieldStep> fields;
};

struct ObjectProps {
  std::optional<std::string> name, tag;
  std::optional<int> layer;
  std::optional<bool> active;
  std::optional<Vector3> position, rotation, scale;
  std::optional<Vector2> anchorMin, anchorMax, pivot, size, anchored;
  bool hasRect = false;
};

struct Modification {
  std::string path;
  ObjectProps props;
  std::vector<ComponentStep> components;
};

struct PlanNode {
  std::string path;    // for messages
  std::string prefab;  // a placement of this blueprint when set
  ObjectProps props;
  std::vector<ComponentStep> components;
  std::vector<Modification> modify;
  std::vector<PlanNode> children;
};

struct Plan {
  std::string file;
  bool prefab = false;  // "/" is the root object, not the scene's roots
  std::vector<PlanNode> roots;
  std::shared_ptr<const Json> doc;  // what the steps point into
};

// Compiling reports every problem the file itself has; building reports what only the built
// objects can show (a reference that names nothing there).
std::shared_ptr<Plan> CompileScene(std::shared_ptr<const Json> doc, const std::string& file);
std::shared_ptr<Plan> CompilePrefab(std::shared_ptr<const Json> doc, const std::string& file);

// Builds the plan's objects (under `parent`, or as roots of the scene being built) inside one
// construction scope, every field set before anything wakes. Returns the roots made.
std::vector<GameObject*> BuildPlan(const Plan& plan, Transform* parent, bool sceneData);

void ReportLoadError(const std::string& file, const std::string& path, const std::string& what);

}  // namespace tv::scenefile
