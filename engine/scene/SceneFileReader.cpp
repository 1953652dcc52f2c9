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
#include "engine/io/Resources.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneValues.h"
#include "engine/ui/RectTransform.h"

namespace tv::scenefile {
namespace {
std::vector<std::string>& Collected() {
  static std::vector<std::string> lines;
  return lines;
}

void Error(const std::string& file, const std::string& path, const std::string& what) {
  std::string line = fmt::format("{}: {}: {}", file, path.empty() ? "/" : path, what);
  Debug::LogError(line);
  Collected().push_back(std::move(line));
}

// A field value (or an event's bindings) waiting for every object of the file to exist, so
// references may point anywhere in it, forwards as well as backwards.
struct Pending {
  Object* owner;
  const FieldInfo* field;
  const Json* value;
  GameObject* holder;
  std::string objPath;
  std::string fieldPath;  // "Class.field" for messages
};

struct Ctx {
  std::string file;
  bool prefab = false;
  std::vector<GameObject*> roots;  // scene: the file's root objects; prefab: its root
  std::vector<Pending> pending;
};

// Every object the loader builds for a scene (not those code makes at run time) is scene data.
int g_sceneBuild = 0;

const std::set<std::string> kObjectKeys = {"name",  "tag",        "layer",    "active",
                                           "transform", "rect",   "components", "children",
                                           "prefab", "modify"};

// "Name#2": the second sibling of that name.
GameObject* Child(GameObject* parent, const std::string& step) {
  std::string name = step;
  int nth = 1;
  if (auto hash = step.rfind('#'); hash != std::string::npos && hash + 1 < step.size()) {
    const std::string num = step.substr(hash + 1);
    if (num.find_first_not_of("0123456789") == std::string::npos) {
      name = step.substr(0, hash);
      nth = std::stoi(num);
    }
  }
  for (auto& c : parent->children())
    if (!c->IsDestroying() && c->name() == name && --nth == 0) return c.get();
  return nullptr;
}

std::vector<std::string> Split(const std::string& path) {
  std::vector<std::string> out;
  std::string cur;
  for (char ch : path) {
    if (ch == '/') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += ch;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

GameObject* Resolve(const Ctx& ctx, GameObject* holder, const std::string& path,
                    std::string& error) {
  const auto steps = Split(path);
  GameObject* go = nullptr;
  size_t i = 0;
  if (!path.empty() && path[0] == '/') {
    if (ctx.prefab) {
      go = ctx.roots.empty() ? nullptr : ctx.roots[0];
    } else {
      if (steps.empty()) {
        error = "reference / names no object";
        return nullptr;
      }
      std::string name = steps[0];
      int nth = 1;
      if (auto hash = name.rfind('#'); hash != std::string::npos) {
        nth = std::atoi(name.c_str() + hash + 1);
        name = name.substr(0, hash);
      }
      for (GameObject* r : ctx.roots)
        if (r->name() == name && --nth == 0) go = r;
      i = 1;
    }
  } else {
    go = holder;
  }
  for (; go && i < steps.size(); ++i) {
    const std::string& s = steps[i];
    if (s == ".") continue;
    if (s == "..")
      go = go->parentObject();
    else
      go = Child(go, s);
  }
  if (!go) error = fmt::format("reference {} names no object", path);
  return go;
}

std::string ChildPath(const std::string& parent, const std::string& name) {
  return parent + "/" + name;
}

bool ReadVec(const Json& j, const char* key, int n, float* out, const Ctx& ctx,
             const std::string& path) {
  auto it = j.find(key);
  if (it == j.end()) return false;
  bool ok = it->is_array() && it->size() == static_cast<size_t>(n);
  for (int i = 0; ok && i < n; ++i) {
    ok = (*it)[i].is_number();
    if (ok) out[i] = (*it)[i].get<float>();
  }
  if (!ok) Error(ctx.file, path, fmt::format("{} wants {} numbers", key, n));
  return ok;
}

void ApplyTransform(GameObject* go, const Json& t, const Ctx& ctx, const std::string& path) {
  if (!t.is_object()) {
    Error(ctx.file, path, "transform must be an object");
    return;
  }
  for (auto& [k, v] : t.items())
    if (k != "position" && k != "rotation" && k != "scale")
      Error(ctx.file, path, fmt::format("unknown transform key {}", k));
  float v[3];
  if (ReadVec(t, "position", 3, v, ctx, path)) go->transform()->SetLocalPosition({v[0], v[1], v[2]});
  if (ReadVec(t, "rotation", 3, v, ctx, path))
    go->transform()->SetLocalRotation(Euler(Vector3(v[0], v[1], v[2])));
  if (ReadVec(t, "scale", 3, v, ctx, path)) go->transform()->SetLocalScale({v[0], v[1], v[2]});
}

void ApplyRect(GameObject* go, const Json& r, const Ctx& ctx, const std::string& path) {
  if (!r.is_object()) {
    Error(ctx.file, path, "rect must be an object");
    return;
  }
  for (auto& [k, v] : r.items())
    if (k != "anchorMin" && k != "anchorMax" && k != "pivot" && k != "size" && k != "position")
      Error(ctx.file, path, fmt::format("unknown rect key {}", k));
  auto* rt = go->GetComponent<RectTransform>();
  if (!rt) rt = go->AddComponent<RectTransform>();
  float v[2];
  if (ReadVec(r, "anchorMin", 2, v, ctx, path)) rt->SetAnchorMin({v[0], v[1]});
  if (ReadVec(r, "anchorMax", 2, v, ctx, path)) rt->SetAnchorMax({v[0], v[1]});
  if (ReadVec(r, "pivot", 2, v, ctx, path)) rt->SetPivot({v[0], v[1]});
  if (ReadVec(r, "size", 2, v, ctx, path)) rt->SetSizeDelta({v[0], v[1]});
  if (ReadVec(r, "position", 2, v, ctx, path)) rt->SetAnchoredPosition({v[0], v[1]});
}

// name, tag, layer, active, transform, rect: what an object and a modification share.
void ApplyObjectProps(GameObject* go, const Json& j, const Ctx& ctx, const std::string& path) {
  if (auto it = j.find("tag"); it != j.end()) {
    if (it->is_string())
      go->SetTag(it->get<std::string>());
    else
      Error(ctx.file, path, "tag must be a text");
  }
  if (auto it = j.find("layer"); it != j.end()) {
    if (it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() < 32)
      go->SetLayer(it->get<int>());
    else
      Error(ctx.file, path, "layer must be a whole number 0..31");
  }
  if (auto it = j.find("transform"); it != j.end()) ApplyTransform(go, *it, ctx, path);
  if (auto it = j.find("rect"); it != j.end()) ApplyRect(go, *it, ctx, path);
  if (auto it = j.find("active"); it != j.end()) {
    if (it->is_boolean())
      go->SetActive(it->get<bool>());
    else
      Error(ctx.file, path, "active must be true or false");
  }
}

void QueueFields(Component* c, const Json& fields, GameObject* holder, Ctx& ctx,
                 const std::string& path) {
  const ClassInfo& cls = c->GetType();
  if (!fields.is_object()) {
    Error(ctx.file, path, fmt::format("{}: fields must be an object", cls.name()));
    return;
  }
  for (auto& [name, value] : fields.items()) {
    const FieldInfo* f = cls.FindField(name);
    if (!f) {
      Error(ctx.file, path, fmt::format("{} has no field {}", cls.name(), name));
      continue;
    }
    if (f->readOnly) {
      Error(ctx.file, path, fmt::format("{}.{} is read-only", cls.name(), name));
      continue;
    }
    ctx.pending.push_back({c, f, &value, holder, path, cls.name() + "." + name});
  }
}

void AddComponents(GameObject* go, const Json& list, Ctx& ctx, const std::string& path) {
  if (!list.is_array()) {
    Error(ctx.file, path, "components must be a list");
    return;
  }
  for (const Json& cj : list) {
    if (!cj.is_object() || !cj.contains("class") || !cj["class"].is_string()) {
      Error(ctx.file, path, "a component needs a \"class\"");
      continue;
    }
    for (auto& [k, v] : cj.items())
      if (k != "class" && k != "fields")
        Error(ctx.file, path, fmt::format("unknown component key {}", k));
    const std::string name = cj["class"].get<std::string>();
    const ClassInfo* cls = ClassInfo::FindByName(name);
    if (!cls || !cls->isComponent) {
      Error(ctx.file, path, fmt::format("unknown class {}", name));
      continue;
    }
    Component* c = nullptr;
    if (cls == &TypeOf<Transform>()) {
      c = go->transform();
    } else if (cls == &TypeOf<RectTransform>() && go->GetComponent<RectTransform>()) {
      c = go->GetComponent<RectTransform>();
    } else {
      c = go->AddComponent(*cls);
      if (!c) {
        Error(ctx.file, path, fmt::format("class {} cannot be added", name));
        continue;
      }
    }
    if (auto it = cj.find("fields"); it != cj.end()) QueueFields(c, *it, go, ctx, path);
  }
}

GameObject* BuildObject(const Json& j, Transform* parent, Ctx& ctx, const std::string& parentPath);

void AddChildren(GameObject* go, const Json& j, Ctx& ctx, const std::string& path) {
  auto it = j.find("children");
  if (it == j.end()) return;
  if (!it->is_array()) {
    Error(ctx.file, path, "children must be a list");
    return;
  }
  for (const Json& cj : *it) BuildObject(cj, go->transform(), ctx, path);
}

void Modify(GameObject* root, const Json& list, Ctx& ctx, const std::string& rootPath) {
  if (!list.is_array()) {
    Error(ctx.file, rootPath, "modify must be a list");
    return;
  }
  for (const Json& m : list) {
    if (!m.is_object()) {
      Error(ctx.file, rootPath, "a modification must be an object");
      continue;
    }
    const std::string sub = m.value("path", std::string("."));
    std::string err;
    GameObject* go = Resolve(ctx, root, sub, err);
    if (!go) {
      Error(ctx.file, rootPath, fmt::format("modify: {}", err));
      continue;
    }
    const std::string path = sub == "." ? rootPath : rootPath + "/" + sub;
    for (auto& [k, v] : m.items())
      if (k != "path" && k != "name" && k != "tag" && k != "layer" && k != "active" &&
          k != "transform" && k != "rect" && k != "components")
        Error(ctx.file, path, fmt::format("unknown modify key {}", k));
    if (auto it = m.find("name"); it != m.end() && it->is_string())
      go->SetName(it->get<std::string>());
    ApplyObjectProps(go, m, ctx, path);
    auto comps = m.find("components");
    if (comps == m.end()) continue;
    if (!comps->is_array()) {
      Error(ctx.file, path, "components must be a list");
      continue;
    }
    for (const Json& cj : *comps) {
      if (!cj.is_object() || !cj.contains("class") || !cj["class"].is_string()) {
        Error(ctx.file, path, "a component needs a \"class\"");
        continue;
      }
      const std::string name = cj["class"].get<std::string>();
      const ClassInfo* cls = ClassInfo::FindByName(name);
      if (!cls || !cls->isComponent) {
        Error(ctx.file, path, fmt::format("unknown class {}", name));
        continue;
      }
      if (cj.value("add", false)) {
        Component* c = go->AddComponent(*cls);
        if (!c) {
          Error(ctx.file, path, fmt::format("class {} cannot be added", name));
          continue;
        }
        if (auto it = cj.find("fields"); it != cj.end()) QueueFields(c, *it, go, ctx, path);
        continue;
      }
      int index = cj.value("index", 0);
      Component* found = nullptr;
      if (cls == &TypeOf<Transform>()) found = go->transform();
      for (auto& c : go->components())
        if (!found && &c->GetType() == cls && index-- == 0) found = c.get();
      if (!found) {
        Error(ctx.file, path, fmt::format("no {} to modify", name));
        continue;
      }
      if (auto it = cj.find("fields"); it != cj.end()) QueueFields(found, *it, go, ctx, path);
    }
  }
}

GameObject* Place(const Json& j, Transform* parent, Ctx& ctx, const std::string& parentPath) {
  const std::string prefab = j["prefab"].is_string() ? j["prefab"].get<std::string>() : "";
  const std::string name = j.value("name", prefab);
  const std::string path = ChildPath(parentPath, name);
  if (!Prefabs::Has(prefab)) {
    Error(ctx.file, path, fmt::format("no blueprint named {}", prefab));
    return nullptr;
  }
  GameObject* go = BuildPrefab(prefab, parent);
  if (!go) {
    Error(ctx.file, path, fmt::format("blueprint {} built nothing", prefab));
    return nullptr;
  }
  go->SetName(name);
  if (!parent) ctx.roots.push_back(go);
  ApplyObjectProps(go, j, ctx, path);
  if (auto it = j.find("components"); it != j.end()) AddComponents(go, *it, ctx, path);
  if (auto it = j.find("modify"); it != j.end()) Modify(go, *it, ctx, path);
  AddChildren(go, j, ctx, path);
  return go;
}

GameObject* BuildObject(const Json& j, Transform* parent, Ctx& ctx, const std::string& parentPath) {
  if (!j.is_object()) {
    Error(ctx.file, parentPath, "an object must be a JSON object");
    return nullptr;
  }
  for (auto& [k, v] : j.items())
    if (!kObjectKeys.count(k)) Error(ctx.file, parentPath, fmt::format("unknown key {}", k));
  if (j.contains("prefab")) return Place(j, parent, ctx, parentPath);
  if (j.contains("modify")) Error(ctx.file, parentPath, "modify is only for blueprint placements");
  std::string name = "GameObject";
  if (auto it = j.find("name"); it != j.end()) {
    if (it->is_string())
      name = it->get<std::string>();
    else
      Error(ctx.file, parentPath, "name must be a text");
  }
  const std::string path = ChildPath(parentPath, name);
  GameObject* go = GameObject::Create(name, parent);
  go->SetFromFile(g_sceneBuild > 0);
  if (!parent) ctx.roots.push_back(go);
  ApplyObjectProps(go, j, ctx, path);
  if (auto it = j.find("components"); it != j.end()) AddComponents(go, *it, ctx, path);
  AddChildren(go, j, ctx, path);
  return go;
}

void SetEvent(const Pending& p, const Ctx& ctx) {
  PersistentCalls* calls = p.field->calls(p.owner);
  if (!p.value->is_array()) {
    Error(ctx.file, p.objPath, fmt::format("{}: an event is a list of bindings", p.fieldPath));
    return;
  }
  calls->clear();
  for (const Json& b : *p.value) {
    if (!b.is_object() || !b.contains("target") || !b.contains("op") || !b["target"].is_string() ||
        !b["op"].is_string()) {
      Error(ctx.file, p.objPath,
            fmt::format("{}: a binding needs \"target\" and \"op\"", p.fieldPath));
      continue;
    }
    for (auto& [k, v] : b.items())
      if (k != "target" && k != "op" && k != "arg" && k != "dynamic")
        Error(ctx.file, p.objPath, fmt::format("{}: unknown binding key {}", p.fieldPath, k));
    std::string err;
    GameObject* target = Resolve(ctx, p.holder, b["target"].get<std::string>(), err);
    if (!target) {
      Error(ctx.file, p.objPath, fmt::format("{}: {}", p.fieldPath, err));
      continue;
    }
    const std::string op = b["op"].get<std::string>();
    const OpInfo* info = target->GetType().FindOp(op);
    for (auto& c : target->components())
      if (!info) info = c->GetType().FindOp(op);
    if (!info) {
      Error(ctx.file, p.objPath,
            fmt::format("{}: no operation {} on {}", p.fieldPath, op, target->name()));
      continue;
    }
    PersistentCall call;
    call.target = ObjectRef(target);
    call.operation = op;
    const bool dynamic = b.value("dynamic", false);
    if (dynamic) {
      if (info->arg == ValueKind::None || p.field->eventArg == ValueKind::None) {
        Error(ctx.file, p.objPath,
              fmt::format("{}: {} cannot take the event's value", p.fieldPath, op));
        continue;
      }
      Value probe, converted;
      if (p.field->eventArg == ValueKind::Float) probe = 0.0f;
      if (p.field->eventArg == ValueKind::Int) probe = 0;
      if (p.field->eventArg == ValueKind::Bool) probe = false;
      if (p.field->eventArg == ValueKind::String) probe = std::string();
      if (!ConvertValue(probe, info->arg, converted) && info->arg != p.field->eventArg) {
        Error(ctx.file, p.objPath,
              fmt::format("{}: {} takes {}, the event gives {}", p.fieldPath, op,
                          KindName(info->arg), KindName(p.field->eventArg)));
        continue;
      }
      call.mode = CallMode::Dynamic;
    } else if (b.contains("arg")) {
      if (info->arg == ValueKind::None) {
        Error(ctx.file, p.objPath, fmt::format("{}: {} takes no argument", p.fieldPath, op));
        continue;
      }
      Value arg;
      auto resolve = [&](const std::string& path, std::string& e) -> Object* {
        return Resolve(ctx, p.holder, path, e);
      };
      if (!JsonToValue(b["arg"], ShapeOfArg(*info), resolve, arg, err)) {
        Error(ctx.file, p.objPath, fmt::format("{}: {} argument {}", p.fieldPath, op, err));
        continue;
      }
      call.mode = CallMode::Static;
      call.argument = std::move(arg);
    } else if (info->arg != ValueKind::None) {
      Error(ctx.file, p.objPath,
            fmt::format("{}: {} needs an argument ({})", p.fieldPath, op, KindName(info->arg)));
      continue;
    }
    calls->push_back(std::move(call));
  }
}

// An animation's timed events call operations of the animated object's components: each one
// must have a receiver there.
void CheckClipEvents(const Pending& p, const Value& v, const Ctx& ctx) {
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
      for (auto& c : p.holder->components())
        if (c->GetType().FindOp(e.functionName)) found = true;
      if (!found)
        Error(ctx.file, p.objPath,
              fmt::format("{}: event {} of clip {} has no receiver on {}", p.fieldPath,
                          e.functionName, path, p.holder->name()));
    }
  }
}

void ResolvePending(Ctx& ctx) {
  for (const Pending& p : ctx.pending) {
    if (p.field->kind == ValueKind::Event) {
      SetEvent(p, ctx);
      continue;
    }
    Value v;
    std::string err;
    auto resolve = [&](const std::string& path, std::string& e) -> Object* {
      return Resolve(ctx, p.holder, path, e);
    };
    if (!JsonToValue(*p.value, ShapeOf(*p.field), resolve, v, err)) {
      Error(ctx.file, p.objPath, fmt::format("{} {}", p.fieldPath, err));
      continue;
    }
    if (!p.field->set(p.owner, v))
      Error(ctx.file, p.objPath, fmt::format("{} refused {}", p.fieldPath, ValueToString(v)));
    else if (p.field->assetType == "AnimationClip")
      CheckClipEvents(p, v, ctx);
  }
  ctx.pending.clear();
}

struct PrefabDoc {
  Json doc;
  std::string file;
  bool loaded = false;
  std::filesystem::path path;
};
std::map<std::string, std::shared_ptr<PrefabDoc>>& PrefabDocs() {
  static std::map<std::string, std::shared_ptr<PrefabDoc>> docs;
  return docs;
}
std::set<std::string>& Building() {
  static std::set<std::string> s;
  return s;
}

GameObject* BuildFromDoc(const std::shared_ptr<PrefabDoc>& d, const std::string& name,
                         Transform* parent) {
  if (!d->loaded) {
    d->loaded = true;
    if (!ReadFile(d->path, d->doc)) d->doc = Json::object();
  }
  if (Building().count(name)) {
    Error(d->file, "/", fmt::format("blueprint {} places itself", name));
    return nullptr;
  }
  const Json* root = d->doc.is_object() && d->doc.contains("root") ? &d->doc["root"] : nullptr;
  if (!root || !root->is_object()) {
    Error(d->file, "/", "a blueprint file needs a \"root\" object");
    return nullptr;
  }
  Building().insert(name);
  World::ConstructionScope scope;
  Ctx ctx;
  ctx.file = d->file;
  ctx.prefab = true;
  GameObject* go = BuildObject(*root, parent, ctx, "");
  if (go) {
    ctx.roots = {go};
    ResolvePending(ctx);
  }
  Building().erase(name);
  return go;
}
}  // namespace

void ReportError(const std::string& file, const std::string& objectPath, const std::string& what) {
  Error(file, objectPath, what);
}

std::vector<std::string> TakeErrors() {
  std::vector<std::string> out;
  out.swap(Collected());
  return out;
}

bool ReadFile(const std::filesystem::path& path, Json& out) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    Error(path.string(), "/", "not a readable file");
    return false;
  }
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size > 64u * 1024 * 1024) {
    Error(path.string(), "/", "file too large or unreadable");
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  if (!in && !in.eof()) {
    Error(path.string(), "/", "cannot be read");
    return false;
  }
  // The parser reports through exceptions; they stop here, as one line naming the spot.
  try {
    out = Json::parse(ss.str(), nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
  } catch (const Json::exception& e) {
    std::string where = e.what();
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
  Ctx ctx;
  ctx.file = file;
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    Error(file, "/", "a scene file needs an \"objects\" list");
  } else {
    for (auto& [k, v] : doc.items())
      if (k != "scene" && k != "objects") Error(file, "/", fmt::format("unknown key {}", k));
    for (const Json& j : doc["objects"]) BuildObject(j, nullptr, ctx, "");
    ResolvePending(ctx);
  }
  --g_sceneBuild;  // before the scope ends: what wakes up and builds is not scene data
  return ctx.roots;
}

void RegisterPrefab(const Json& doc, const std::string& file) {
  if (!doc.is_object() || !doc.contains("prefab") || !doc["prefab"].is_string()) {
    Error(file, "/", "a blueprint file needs a \"prefab\" name");
    return;
  }
  const std::string name = doc["prefab"].get<std::string>();
  auto d = std::make_shared<PrefabDoc>();
  d->doc = doc;
  d->file = file;
  d->loaded = true;
  PrefabDocs()[name] = d;
  Prefabs::Register(name, [d, name](Transform* parent) { return BuildFromDoc(d, name, parent); });
}

void RegisterPrefabFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
  if (ec) Error(folder.string(), "/", "blueprint folder cannot be read");
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    Json doc;
    if (!ReadFile(f, doc)) continue;
    RegisterPrefab(doc, f.lexically_relative(folder.parent_path()).string());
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

bool BuildingSceneData() { return g_sceneBuild > 0; }

}  // namespace tv::scenefile
