/*
 * Holds the registry that finds classes, fields and operations by name, and fits loose values to
 * what a field or operation expects. Each ClassInfo keeps only its own members and a link to its
 * base, so lookups climb from the derived class and the nearest match wins. A duplicate name keeps
 * the first entry and adds a line to one shared error list.
 */
#include "engine/core/TypeInfo.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/GameObject.h"

namespace tv {
namespace {
std::unordered_map<std::string, const ClassInfo*>& Names() {
  // Built on first use, because TV_CLASS registers classes during static initialisation, whose
  // order across source files is not fixed.
  static std::unordered_map<std::string, const ClassInfo*> m;
  return m;
}
std::vector<std::string>& Errors() {
  static std::vector<std::string> e;
  return e;
}
}  // namespace

ClassInfo::ClassInfo(std::string name, const ClassInfo* base)
    : name_(std::move(name)), base_(base) {
  // Copied once: a later SetExecutionOrder on the base does not reach classes already built from
  // it.
  if (base_) executionOrder_ = base_->executionOrder_;
}

// Compares addresses, which relies on one ClassInfo per class. A class counts as its own kind.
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
  // Own fields first, then each base's. A name declared at two levels appears twice, the derived
  // one earlier.
  for (const ClassInfo* c = this; c; c = c->base_)
    for (auto& [n, f] : c->fields_) out.push_back(&f);
  return out;
}

void ClassInfo::AddField(FieldInfo f) {
  std::string n = f.name;
  if (fields_.count(n)) {
    Errors().push_back(name_ + ": field " + n + " registered twice");
    return;
  }
  fields_.emplace(n, std::move(f));
}
void ClassInfo::AddOp(OpInfo o) {
  std::string n = o.name;
  if (ops_.count(n)) {
    Errors().push_back(name_ + ": operation " + n + " registered twice");
    return;
  }
  ops_.emplace(n, std::move(o));
}

FieldInfo* ClassInfo::MutableField(const std::string& name) {
  auto it = fields_.find(name);
  return it == fields_.end() ? nullptr : &it->second;
}

const std::vector<std::string>& ClassInfo::RegistrationErrors() { return Errors(); }

std::vector<const ClassInfo*> ClassInfo::All() {
  std::vector<const ClassInfo*> out;
  for (auto& [n, c] : Names()) out.push_back(c);
  // The hash map has no fixed order, so sorting makes the result repeatable.
  std::sort(out.begin(), out.end(),
            [](const ClassInfo* a, const ClassInfo* b) { return a->name() < b->name(); });
  return out;
}

const ClassInfo* ClassInfo::FindByName(const std::string& name) {
  auto it = Names().find(name);
  return it == Names().end() ? nullptr : it->second;
}

namespace detail {
void RegisterClassName(ClassInfo* info) {
  auto [it, fresh] = Names().emplace(info->name(), info);
  // The same ClassInfo arriving again is harmless; only a different one under a taken name is an
  // error.
  if (!fresh && it->second != info)
    Errors().push_back("class " + info->name() + " registered twice");
}

// Lets an object and its components stand in for each other: a Transform where a GameObject is
// wanted gives its owner, and a GameObject where a Transform is wanted gives that component.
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
  // A null reference passes without a class check; an object that cannot be matched fails.
  if (o && cls) {
    o = ResolveObjectArg(o, *cls);
    if (!o) return false;
  }
  out = ObjectRef(o);
  return true;
}
// All or nothing: out is written only after every item has converted. None becomes an empty list.
bool ConvertList(const Value& in, ValueKind elem, const ClassInfo* cls, Value& out) {
  if (KindOf(in) == ValueKind::None) {
    out = ValueList{};
    return true;
  }
  if (KindOf(in) != ValueKind::List) return false;
  ValueList l;
  for (const Value& item : std::get<ValueList>(in).items) {
    Value c;
    if (!ConvertArg(item, elem, cls, c)) return false;
    l.items.push_back(std::move(c));
  }
  out = std::move(l);
  return true;
}
}  // namespace detail

}  // namespace tv
