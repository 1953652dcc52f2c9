/*
 * Turns scene and blueprint JSON into live objects in two stages. Compiler checks the document
 * against the class registry and makes a Plan, creating no objects; Build then runs a plan, as
 * often as wanted. Values that need no object are converted once, at compile time. Fields that
 * name objects or hold event bindings keep a pointer into the JSON and are read during the build.
 * A build first creates its objects and components, queueing their fields, and only Finish sets
 * them, so a reference can name an object that comes later in the file.
 */
#include "engine/scene/ScenePlan.h"

#include <fmt/format.h>

#include <set>

#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/ui/RectTransform.h"

namespace tv::scenefile {
namespace {

// A key outside this set is reported but the object still loads. "modify" is listed although plain
// objects may not use it, because Object gives that case its own error.
const std::set<std::string> kObjectKeys = {"name", "tag",        "layer",    "active", "transform",
                                           "rect", "components", "children", "prefab", "modify"};
// There is no "children" or "prefab" here: a modification changes properties and components of
// existing objects and cannot add objects.
const std::set<std::string> kModifyKeys = {"path",   "name",      "tag",  "layer",
                                           "active", "transform", "rect", "components"};

// Holds nothing but the file name for error lines, so the methods are const and pass results
// through return values or the node being filled.
struct Compiler {
  std::string file;

  void Error(const std::string& path, const std::string& what) const {
    ReportLoadError(file, path, what);
  }

  // A missing key and a wrong value both give nullopt, but only the wrong value is reported.
  // Either way the build leaves the property as it is. [1, 2] is an error for a 3-number key; it
  // is not padded.
  std::optional<Vector3> Vec3(const Json& j, const char* key, const std::string& path) const {
    auto it = j.find(key);
    if (it == j.end()) return std::nullopt;
    if (it->is_array() && it->size() == 3 && (*it)[0].is_number() && (*it)[1].is_number() &&
        (*it)[2].is_number())
      return Vector3((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
    Error(path, fmt::format("{} wants 3 numbers", key));
    return std::nullopt;
  }
  std::optional<Vector2> Vec2(const Json& j, const char* key, const std::string& path) const {
    auto it = j.find(key);
    if (it == j.end()) return std::nullopt;
    if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number())
      return Vector2((*it)[0].get<float>(), (*it)[1].get<float>());
    Error(path, fmt::format("{} wants 2 numbers", key));
    return std::nullopt;
  }

  // Unset means "leave alone", not "use a default". This matters for placements and modifications,
  // where the object already has values from its blueprint.
  ObjectProps Props(const Json& j, const std::string& path) const {
    ObjectProps p;
    if (auto it = j.find("name"); it != j.end()) {
      if (it->is_string())
        p.name = it->get<std::string>();
      else
        Error(path, "name must be a text");
    }
    if (auto it = j.find("tag"); it != j.end()) {
      if (it->is_string())
        p.tag = it->get<std::string>();
      else
        Error(path, "tag must be a text");
    }
    if (auto it = j.find("layer"); it != j.end()) {
      // The range is tested as long long before narrowing to int, so 4294967296 is refused and
      // cannot wrap to layer 0. A value written as 3.0 is not an integer to the parser and is
      // refused too.
      if (it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() < 32)
        p.layer = it->get<int>();
      else
        Error(path, "layer must be a whole number 0..31");
    }
    if (auto it = j.find("active"); it != j.end()) {
      if (it->is_boolean())
        p.active = it->get<bool>();
      else
        Error(path, "active must be true or false");
    }
    if (auto it = j.find("transform"); it != j.end()) {
      if (!it->is_object()) {
        Error(path, "transform must be an object");
      } else {
        for (auto& [k, v] : it->items())
          if (k != "position" && k != "rotation" && k != "scale")
            Error(path, fmt::format("unknown transform key {}", k));
        p.position = Vec3(*it, "position", path);
        p.rotation = Vec3(*it, "rotation", path);
        p.scale = Vec3(*it, "scale", path);
      }
    }
    if (auto it = j.find("rect"); it != j.end()) {
      if (!it->is_object()) {
        Error(path, "rect must be an object");
      } else {
        for (auto& [k, v] : it->items())
          if (k != "anchorMin" && k != "anchorMax" && k != "pivot" && k != "size" &&
              k != "position")
            Error(path, fmt::format("unknown rect key {}", k));
        // Set even for an empty "rect": {}, which is enough to give the object a RectTransform.
        p.hasRect = true;
        p.anchorMin = Vec2(*it, "anchorMin", path);
        p.anchorMax = Vec2(*it, "anchorMax", path);
        p.pivot = Vec2(*it, "pivot", path);
        p.size = Vec2(*it, "size", path);
        // "position" inside rect is the anchored position, kept apart from the local position read
        // from "transform".
        p.anchored = Vec2(*it, "position", path);
      }
    }
    return p;
  }

  // These kinds cannot be converted at compile time, as the objects they name do not exist yet and
  // differ from build to build.
  static bool NamesObjects(const FieldInfo& f) {
    return f.kind == ValueKind::Object || f.kind == ValueKind::Event ||
           (f.kind == ValueKind::List && f.elem == ValueKind::Object);
  }

  // Checks each field by itself, so one wrong field does not cost the component its others. Steps
  // keep the order of the file, which is also the order in which they are set.
  void Fields(ComponentStep& step, const Json& fields, const std::string& path) const {
    const ClassInfo& cls = *step.cls;
    if (!fields.is_object()) {
      Error(path, fmt::format("{}: fields must be an object", cls.name()));
      return;
    }
    for (auto& [name, value] : fields.items()) {
      const FieldInfo* f = cls.FindField(name);
      if (!f) {
        Error(path, fmt::format("{} has no field {}", cls.name(), name));
        continue;
      }
      if (f->readOnly) {
        Error(path, fmt::format("{}.{} is read-only", cls.name(), name));
        continue;
      }
      FieldStep fs;
      fs.field = f;
      if (NamesObjects(*f)) {
        // Points into the document, so the JSON must stay alive and unchanged as long as the plan.
        // Plan::doc holds it for this reason.
        fs.json = &value;
      } else {
        std::string err;
        auto noRefs = [](const std::string&, std::string& e) -> tv::Object* {
          e = "names no object";
          return nullptr;
        };
        Value v;
        if (!JsonToValue(value, ShapeOf(*f), noRefs, v, err)) {
          Error(path, fmt::format("{}.{} {}", cls.name(), name, err));
          continue;
        }
        // `prepare` checks the value and leaves the form to store in fs.value. Doing this once
        // here means later builds reuse the result. Without `prepare` the converted value is
        // stored as it is.
        if (f->prepare && !f->prepare(v, fs.value)) {
          Error(path, fmt::format("{}.{} refused {}", cls.name(), name, ValueToString(v)));
          continue;
        }
        if (!f->prepare) fs.value = std::move(v);
      }
      step.fields.push_back(std::move(fs));
    }
  }

  // False means the whole entry is dropped: it has no class name or the class is not a known
  // component. An unknown key is only reported. `keys` differs by caller, since "add" and "index"
  // make sense only in a modification.
  bool ComponentHead(const Json& cj, const std::string& path, ComponentStep& step,
                     const std::set<std::string>& keys) const {
    if (!cj.is_object() || !cj.contains("class") || !cj["class"].is_string()) {
      Error(path, "a component needs a \"class\"");
      return false;
    }
    for (auto& [k, v] : cj.items())
      if (!keys.count(k)) Error(path, fmt::format("unknown component key {}", k));
    const std::string name = cj["class"].get<std::string>();
    step.cls = ClassInfo::FindByName(name);
    if (!step.cls || !step.cls->isComponent) {
      Error(path, fmt::format("unknown class {}", name));
      return false;
    }
    return true;
  }

  void Components(std::vector<ComponentStep>& out, const Json& list,
                  const std::string& path) const {
    if (!list.is_array()) {
      Error(path, "components must be a list");
      return;
    }
    for (const Json& cj : list) {
      ComponentStep step;
      if (!ComponentHead(cj, path, step, {"class", "fields"})) continue;
      // The transform is the object's own; a rect transform is added once.
      step.add = step.cls != &TypeOf<Transform>();
      if (step.add && !step.cls->create) {
        Error(path, fmt::format("class {} cannot be added", step.cls->name()));
        continue;
      }
      if (auto it = cj.find("fields"); it != cj.end()) Fields(step, *it, path);
      out.push_back(std::move(step));
    }
  }

  void Modifications(PlanNode& node, const Json& list) const {
    if (!list.is_array()) {
      Error(node.path, "modify must be a list");
      return;
    }
    for (const Json& m : list) {
      if (!m.is_object()) {
        Error(node.path, "a modification must be an object");
        continue;
      }
      Modification mod;
      // Without a path the modification applies to the placed root itself. In errors, "Lid" below
      // "/Yard/Crate" is shown as "/Yard/Crate/Lid".
      mod.path = m.contains("path") && m["path"].is_string() ? m["path"].get<std::string>() : ".";
      const std::string path = mod.path == "." ? node.path : node.path + "/" + mod.path;
      for (auto& [k, v] : m.items())
        if (!kModifyKeys.count(k)) Error(path, fmt::format("unknown modify key {}", k));
      mod.props = Props(m, path);
      if (auto comps = m.find("components"); comps != m.end()) {
        if (!comps->is_array()) {
          Error(path, "components must be a list");
        } else {
          for (const Json& cj : *comps) {
            ComponentStep step;
            if (!ComponentHead(cj, path, step, {"class", "fields", "add", "index"})) continue;
            // Unlike in an object's own list, an entry here means an existing component unless
            // "add" is true.
            step.add = cj.value("add", false);
            step.index = cj.contains("index") && cj["index"].is_number_integer()
                             ? cj["index"].get<int>()
                             : 0;
            if (step.add && !step.cls->create) {
              Error(path, fmt::format("class {} cannot be added", step.cls->name()));
              continue;
            }
            if (auto it = cj.find("fields"); it != cj.end()) Fields(step, *it, path);
            mod.components.push_back(std::move(step));
          }
        }
      }
      node.modify.push_back(std::move(mod));
    }
  }

  // A nullopt result drops the object with everything below it; its siblings are still compiled.
  // Paths grow on the way down, so a child Lamp of "/Yard" reports as "/Yard/Lamp".
  std::optional<PlanNode> Object(const Json& j, const std::string& parentPath) const {
    if (!j.is_object()) {
      Error(parentPath, "an object must be a JSON object");
      return std::nullopt;
    }
    for (auto& [k, v] : j.items())
      if (!kObjectKeys.count(k)) Error(parentPath, fmt::format("unknown key {}", k));
    PlanNode node;
    if (auto it = j.find("prefab"); it != j.end()) {
      node.prefab = it->is_string() ? it->get<std::string>() : "";
      const std::string name = j.value("name", node.prefab);
      node.path = parentPath + "/" + name;
      // The blueprint must be registered before this document is compiled. Only its existence is
      // checked; it is not compiled or built here.
      if (!Prefabs::Has(node.prefab)) {
        Error(node.path, fmt::format("no blueprint named {}", node.prefab));
        return std::nullopt;
      }
    } else {
      if (j.contains("modify")) Error(parentPath, "modify is only for blueprint placements");
      node.path = parentPath + "/" + j.value("name", std::string("GameObject"));
    }
    node.props = Props(j, node.path);
    // A placement without a name is called after its blueprint, even if the blueprint's root
    // object has another name, because these properties are applied on top of it.
    if (!node.prefab.empty() && !node.props.name) node.props.name = node.prefab;
    if (auto it = j.find("components"); it != j.end()) Components(node.components, *it, node.path);
    if (auto it = j.find("modify"); it != j.end() && !node.prefab.empty()) Modifications(node, *it);
    if (auto it = j.find("children"); it != j.end()) {
      if (!it->is_array()) {
        Error(node.path, "children must be a list");
      } else {
        for (const Json& cj : *it)
          if (auto child = Object(cj, node.path)) node.children.push_back(std::move(*child));
      }
    }
    return node;
  }
};

// ---- building ----

struct Pending {
  Object* owner;
  // Points into the plan, as `path` does, so the plan must not change or go away before Finish has
  // run.
  const FieldStep* step;
  // The object that carries the component. Relative reference paths start here.
  GameObject* holder;
  const std::string* path;
};

// State of a single run over a plan. Object fills `roots` and `pending` while it creates the tree,
// and Finish then works through `pending`. The plan is only read, which lets one plan serve many
// builds.
struct Build {
  const Plan& plan;
  bool sceneData;
  std::vector<GameObject*> roots;
  // Worked through in order, so the last value queued for a field wins. A placement's
  // modifications are queued after its own components for that reason.
  std::vector<Pending> pending;

  void Error(const std::string& path, const std::string& what) const {
    ReportLoadError(plan.file, path, what);
  }

  // Finds the nth child of a name, counted from 1. "Crate#2" splits into Crate and 2: the first
  // Crate lowers nth to 1, the second to 0 and is returned. Without a purely numeric ending, as in
  // "Crate#b", the whole step is the name. Children being destroyed are not counted.
  static GameObject* Child(GameObject* parent, const std::string& step) {
    std::string name = step;
    int nth = 1;
    if (auto hash = step.rfind('#'); hash != std::string::npos && hash + 1 < step.size()) {
      const std::string num = step.substr(hash + 1);
      if (num.find_first_not_of("0123456789") == std::string::npos) {
        name = step.substr(0, hash);
        nth = std::atoi(num.c_str());
      }
    }
    for (auto& c : parent->children())
      if (!c->IsDestroying() && c->name() == name && --nth == 0) return c.get();
    return nullptr;
  }

  // Walks a path from `holder`, or from the root when it starts with "/". Empty steps are dropped,
  // "." stays and ".." goes up: from "/Yard/Lamp", "../Door/Handle" reaches "/Yard/Door/Handle".
  // An empty path gives the holder itself. Climbing above the top or missing a step gives null and
  // fills `error`.
  GameObject* Resolve(GameObject* holder, const std::string& path, std::string& error) const {
    std::vector<std::string> steps;
    std::string cur;
    for (char ch : path) {
      if (ch == '/') {
        if (!cur.empty()) steps.push_back(cur);
        cur.clear();
      } else {
        cur += ch;
      }
    }
    if (!cur.empty()) steps.push_back(cur);
    GameObject* go = holder;
    size_t i = 0;
    if (!path.empty() && path[0] == '/') {
      go = nullptr;
      // In a blueprint "/" is its single root, so the first step already names a child and i stays
      // 0. A scene can have many roots, so there the first step picks one and the walk goes on
      // from the second.
      if (plan.prefab) {
        go = roots.empty() ? nullptr : roots[0];
      } else if (!steps.empty()) {
        std::string name = steps[0];
        int nth = 1;
        if (auto hash = name.rfind('#'); hash != std::string::npos) {
          nth = std::atoi(name.c_str() + hash + 1);
          name = name.substr(0, hash);
        }
        // The loop needs no break: after the match nth falls below 0, so a later root of the same
        // name cannot replace the result.
        for (GameObject* r : roots)
          if (r->name() == name && --nth == 0) go = r;
        i = 1;
      }
    }
    for (; go && i < steps.size(); ++i) {
      if (steps[i] == ".") continue;
      go = steps[i] == ".." ? go->parentObject() : Child(go, steps[i]);
    }
    if (!go) error = fmt::format("reference {} names no object", path);
    return go;
  }

  static void Apply(GameObject* go, const ObjectProps& p) {
    if (p.name) go->SetName(*p.name);
    if (p.tag) go->SetTag(*p.tag);
    if (p.layer) go->SetLayer(*p.layer);
    Transform* t = go->transform();
    if (p.position) t->SetLocalPosition(*p.position);
    if (p.rotation) t->SetLocalRotation(Euler(*p.rotation));
    if (p.scale) t->SetLocalScale(*p.scale);
    // This runs before the listed components are added, so a RectTransform entry among them finds
    // this one. A rect that came with a blueprint is reused and only the given values change.
    if (p.hasRect) {
      auto* rt = go->GetComponent<RectTransform>();
      if (!rt) {
        rt = go->AddComponent<RectTransform>();
        // A new rect sits at its anchors unless the file places it: a bare local position of
        // zero is the parent's pivot, which is off the anchors whenever that pivot is not
        // centred.
        if (!p.anchored && !p.position) rt->SetAnchoredPosition({0, 0});
      }
      if (p.anchorMin) rt->SetAnchorMin(*p.anchorMin);
      if (p.anchorMax) rt->SetAnchorMax(*p.anchorMax);
      if (p.pivot) rt->SetPivot(*p.pivot);
      if (p.size) rt->SetSizeDelta(*p.size);
      if (p.anchored) rt->SetAnchoredPosition(*p.anchored);
    }
    if (p.active) go->SetActive(*p.active);
  }

  // Keeps the addresses of the field steps and of `path`, so both must belong to the plan; a
  // temporary string would dangle by the time Finish reads it.
  void Queue(Component* c, const ComponentStep& step, GameObject* go, const std::string& path) {
    for (const FieldStep& fs : step.fields) pending.push_back({c, &fs, go, &path});
  }

  void AddComponents(GameObject* go, const std::vector<ComponentStep>& steps,
                     const std::string& path) {
    for (const ComponentStep& step : steps) {
      Component* c = nullptr;
      if (!step.add)
        c = go->transform();
      else if (step.cls == &TypeOf<RectTransform>() && go->GetComponent<RectTransform>())
        c = go->GetComponent<RectTransform>();
      else
        c = go->AddComponent(*step.cls);
      if (c) Queue(c, step, go, path);
    }
  }

  // Properties are applied at once, but component fields are queued like any others. They are set
  // in this build's Finish, after the blueprint's own build has set its values, and so override
  // them.
  void Modify(GameObject* root, const PlanNode& node) {
    for (const Modification& m : node.modify) {
      std::string err;
      GameObject* go = Resolve(root, m.path, err);
      if (!go) {
        Error(node.path, fmt::format("modify: {}", err));
        continue;
      }
      Apply(go, m.props);
      for (const ComponentStep& step : m.components) {
        Component* c = nullptr;
        if (step.add) {
          c = go->AddComponent(*step.cls);
        } else if (step.cls == &TypeOf<Transform>()) {
          c = go->transform();
        } else {
          int index = step.index;
          // Counts components of exactly this class; a derived class does not match. With index 1
          // the first match lowers the count to 0 and the second is taken.
          for (auto& k : go->components())
            if (!c && &k->GetType() == step.cls && index-- == 0) c = k.get();
        }
        if (!c) {
          Error(node.path, fmt::format("no {} to modify at {}", step.cls->name(), m.path));
          continue;
        }
        Queue(c, step, go, node.path);
      }
    }
  }

  // The order matters. Properties come before components so the rect exists, and modifications
  // follow because they need the blueprint's objects. The placement's own children come last, so a
  // "modify" path cannot reach them.
  GameObject* Object(const PlanNode& node, Transform* parent, bool top) {
    GameObject* go = nullptr;
    if (!node.prefab.empty()) {
      go = BuildPrefab(node.prefab, parent);
      // Also reached when a blueprint would place itself. The placement's children are then not
      // built either.
      if (!go) {
        Error(node.path, fmt::format("blueprint {} built nothing", node.prefab));
        return nullptr;
      }
    } else {
      go = GameObject::Create(node.props.name.value_or("GameObject"), parent);
    }
    // Marks this object only. The inner objects of a placed blueprint were marked by that
    // blueprint's own build.
    go->SetFromFile(sceneData);
    if (top) roots.push_back(go);
    Apply(go, node.props);
    AddComponents(go, node.components, node.path);
    if (!node.prefab.empty()) Modify(go, node);
    for (const PlanNode& child : node.children) Object(child, go->transform(), false);
    return go;
  }

  // An animation's timed events call operations of the animated object's components: each one
  // must have a receiver there.
  void CheckClipEvents(const Pending& p, const Value& v) const {
    // A field can hold one clip or a list of clips, so both are gathered first. A clip that does
    // not load is passed over. The field has already been set at this point, so a missing receiver
    // is reported without undoing it.
    std::vector<std::string> paths;
    if (KindOf(v) == ValueKind::Asset) paths.push_back(std::get<AssetRef>(v).path);
    if (KindOf(v) == ValueKind::List)
      for (const Value& item : std::get<ValueList>(v).items)
        if (KindOf(item) == ValueKind::Asset) paths.push_back(std::get<AssetRef>(item).path);
    for (const std::string& path : paths) {
      auto clip = Resources::Load<AnimationClip>(path);
      if (!clip) continue;
      for (const AnimationEvent& e : clip->events) {
        bool found = false;
        // Only components on the holder itself count as receivers, not those on its children.
        for (auto& c : p.holder->components())
          if (c->GetType().FindOp(e.functionName)) found = true;
        if (!found)
          Error(*p.path, fmt::format("{}: event {} of clip {} has no receiver on {}",
                                     p.step->field->name, e.functionName, path, p.holder->name()));
      }
    }
  }

  void SetEvent(const Pending& p) const;

  // Must run after every object of the plan exists. Each step takes one of three routes: events go
  // to SetEvent, steps without JSON use the value converted at compile time, and the rest are
  // converted now with references resolved from the holder.
  void Finish() {
    for (const Pending& p : pending) {
      const FieldInfo& f = *p.step->field;
      const std::string what = p.owner->GetType().name() + "." + f.name;
      if (f.kind == ValueKind::Event) {
        SetEvent(p);
        continue;
      }
      if (!p.step->json) {
        if (!f.set(p.owner, p.step->value))
          Error(*p.path, fmt::format("{} refused {}", what, ValueToString(p.step->value)));
        else if (f.assetType == "AnimationClip")
          CheckClipEvents(p, p.step->value);
        continue;
      }
      Value v;
      std::string err;
      auto resolve = [&](const std::string& path, std::string& e) -> tv::Object* {
        return Resolve(p.holder, path, e);
      };
      if (!JsonToValue(*p.step->json, ShapeOf(f), resolve, v, err)) {
        Error(*p.path, fmt::format("{} {}", what, err));
        continue;
      }
      if (!f.set(p.owner, v)) Error(*p.path, fmt::format("{} refused {}", what, ValueToString(v)));
    }
    pending.clear();
  }
};

// Checks every binding before it is stored; a wrong one is reported and left out while the others
// are kept.
void Build::SetEvent(const Pending& p) const {
  const FieldInfo& field = *p.step->field;
  const std::string what = p.owner->GetType().name() + "." + field.name;
  PersistentCalls* calls = field.calls(p.owner);
  const Json& list = *p.step->json;
  if (!list.is_array()) {
    Error(*p.path, fmt::format("{}: an event is a list of bindings", what));
    return;
  }
  // The list replaces what the event had, so an empty list in a modification removes the
  // blueprint's bindings. A value that is not a list has returned above and leaves them in place.
  calls->clear();
  for (const Json& b : list) {
    if (!b.is_object() || !b.contains("target") || !b.contains("op") || !b["target"].is_string() ||
        !b["op"].is_string()) {
      Error(*p.path, fmt::format("{}: a binding needs \"target\" and \"op\"", what));
      continue;
    }
    for (auto& [k, v] : b.items())
      if (k != "target" && k != "op" && k != "arg" && k != "dynamic")
        Error(*p.path, fmt::format("{}: unknown binding key {}", what, k));
    std::string err;
    GameObject* target = Resolve(p.holder, b["target"].get<std::string>(), err);
    if (!target) {
      Error(*p.path, fmt::format("{}: {}", what, err));
      continue;
    }
    const std::string op = b["op"].get<std::string>();
    // The object's own operations come first, then its components in order, and the first match is
    // used for the checks. The call itself stores the object and the operation name, not the
    // component found.
    const OpInfo* info = target->GetType().FindOp(op);
    for (auto& c : target->components())
      if (!info) info = c->GetType().FindOp(op);
    if (!info) {
      Error(*p.path, fmt::format("{}: no operation {} on {}", what, op, target->name()));
      continue;
    }
    PersistentCall call;
    call.target = ObjectRef(target);
    call.operation = op;
    // "dynamic" takes precedence: when it is true, an "arg" in the same binding is not read.
    if (b.value("dynamic", false)) {
      // No event value exists at load time, so a sample of the event's kind is converted to the
      // operation's kind instead. A Float event tries 0.0. Kinds without a sample pass only if the
      // conversion accepts the empty value or both kinds are equal.
      Value probe, converted;
      switch (field.eventArg) {
        case ValueKind::Float:
          probe = 0.0f;
          break;
        case ValueKind::Int:
          probe = 0;
          break;
        case ValueKind::Bool:
          probe = false;
          break;
        case ValueKind::String:
          probe = std::string();
          break;
        default:
          break;
      }
      if (info->arg == ValueKind::None || field.eventArg == ValueKind::None ||
          (!ConvertValue(probe, info->arg, converted) && info->arg != field.eventArg)) {
        Error(*p.path, fmt::format("{}: {} cannot take the event's value ({})", what, op,
                                   KindName(field.eventArg)));
        continue;
      }
      call.mode = CallMode::Dynamic;
    } else if (b.contains("arg")) {
      if (info->arg == ValueKind::None) {
        Error(*p.path, fmt::format("{}: {} takes no argument", what, op));
        continue;
      }
      Value arg;
      auto resolve = [&](const std::string& path, std::string& e) -> tv::Object* {
        return Resolve(p.holder, path, e);
      };
      if (!JsonToValue(b["arg"], ShapeOfArg(*info), resolve, arg, err)) {
        Error(*p.path, fmt::format("{}: {} argument {}", what, op, err));
        continue;
      }
      call.mode = CallMode::Static;
      call.argument = std::move(arg);
    } else if (info->arg != ValueKind::None) {
      Error(*p.path, fmt::format("{}: {} needs an argument ({})", what, op, KindName(info->arg)));
      continue;
    }
    calls->push_back(std::move(call));
  }
}
}  // namespace

// Returns a plan even for a wrong document; it then has no roots and building it makes nothing, so
// callers need no null check.
std::shared_ptr<Plan> CompileScene(std::shared_ptr<const Json> doc, const std::string& file) {
  auto plan = std::make_shared<Plan>();
  plan->file = file;
  // Shares ownership of the JSON that the field steps point into.
  plan->doc = doc;
  Compiler c{file};
  if (!doc->is_object() || !doc->contains("objects") || !(*doc)["objects"].is_array()) {
    c.Error("", "a scene file needs an \"objects\" list");
    return plan;
  }
  for (auto& [k, v] : doc->items())
    if (k != "scene" && k != "objects") c.Error("", fmt::format("unknown key {}", k));
  // The empty parent path makes top-level objects report as "/Name".
  for (const Json& j : (*doc)["objects"])
    if (auto node = c.Object(j, "")) plan->roots.push_back(std::move(*node));
  return plan;
}

std::shared_ptr<Plan> CompilePrefab(std::shared_ptr<const Json> doc, const std::string& file) {
  auto plan = std::make_shared<Plan>();
  plan->file = file;
  plan->doc = doc;
  // Makes Resolve read a leading "/" as the blueprint's root object.
  plan->prefab = true;
  Compiler c{file};
  // Stays null when "root" is missing, so one test covers both a missing and a wrong root.
  const Json* root = doc->is_object() && doc->contains("root") ? &(*doc)["root"] : nullptr;
  if (!root || !root->is_object()) {
    c.Error("", "a blueprint file needs a \"root\" object");
    return plan;
  }
  for (auto& [k, v] : doc->items())
    if (k != "prefab" && k != "root") c.Error("", fmt::format("unknown key {}", k));
  if (auto node = c.Object(*root, "")) plan->roots.push_back(std::move(*node));
  return plan;
}

// Each root is placed under `parent`, or at the top of the scene when it is null. `sceneData`
// marks the objects as coming from a file, which is what the scene writer looks for.
std::vector<GameObject*> BuildPlan(const Plan& plan, Transform* parent, bool sceneData) {
  World::ConstructionScope scope;
  Build b{plan, sceneData, {}, {}};
  for (const PlanNode& node : plan.roots) b.Object(node, parent, true);
  // Runs while the construction scope is still open, so fields and references are in place before
  // the scope ends and objects wake.
  b.Finish();
  return b.roots;
}

}  // namespace tv::scenefile
