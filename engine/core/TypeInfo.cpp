#include "engine/core/TypeInfo.h"

#include <unordered_map>

#include "engine/core/GameObject.h"

namespace tv {
namespace {
std::unordered_map<std::string, const ClassInfo*>& Names() {
  static std::unordered_map<std::string, const ClassInfo*> m;
  return m;
}
}  // namespace

ClassInfo::ClassInfo(std::string name, const ClassInfo* base)
    : name_(std::move(name)), base_(base) {
  if (base_) executionOrder_ = base_->executionOrder_;
}

bool ClassInfo::IsA(const ClassInfo& other) const {
  for (const ClassInfo* c = this; c; c = c->base_)
    if (c == &other) return true;
  return false;
}

const FieldInfo* ClassInfo::FindField(const std::string& name) const {
  for (const ClassInfo* c = this; c; c = c->base_)
    if (auto it = c->fields_.find(name); it != c->fields_.end()) return &it->second;
  return nullptr;
}

const OpInfo* ClassInfo::FindOp(const std::string& name) const {
  for (const ClassInfo* c = this; c; c = c->base_)
    if (auto it = c->ops_.find(name); it != c->ops_.end()) return &it->second;
  return nullptr;
}

std::vector<const FieldInfo*> ClassInfo::AllFields() const {
  std::vector<const FieldInfo*> out;
  for (const ClassInfo* c = this; c; c = c->base_)
    for (auto& [n, f] : c->fields_) out.push_back(&f);
  return out;
}

void ClassInfo::AddField(FieldInfo f) {
  std::string n = f.name;
  fields_.insert_or_assign(n, std::move(f));
}
void ClassInfo::AddOp(OpInfo o) {
  std::string n = o.name;
  ops_.insert_or_assign(n, std::move(o));
}

const ClassInfo* ClassInfo::FindByName(const std::string& name) {
  auto it = Names().find(name);
  return it == Names().end() ? nullptr : it->second;
}

namespace detail {
void RegisterClassName(ClassInfo* info) { Names()[info->name()] = info; }

Object* ResolveObjectArg(Object* o, const ClassInfo& want) {
  if (!o) return nullptr;
  if (o->GetType().IsA(want)) return o;
  GameObject* go = dynamic_cast<GameObject*>(o);
  if (!go) {
    if (auto* c = dynamic_cast<Component*>(o)) go = c->gameObject;
  }
  if (!go) return nullptr;
  if (&want == &TypeOf<GameObject>()) return go;
  return go->GetComponent(want);
}

bool ConvertArg(const Value& in, ValueKind want, const ClassInfo* cls, Value& out) {
  if (want != ValueKind::Object) return ConvertValue(in, want, out);
  if (KindOf(in) == ValueKind::None) {
    out = ObjectRef{};
    return true;
  }
  if (KindOf(in) != ValueKind::Object) return false;
  Object* o = std::get<ObjectRef>(in).get();
  if (o && cls) {
    o = ResolveObjectArg(o, *cls);
    if (!o) return false;
  }
  out = ObjectRef(o);
  return true;
}
}  // namespace detail

}  // namespace tv
