#pragma once
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/MathTypes.h"

namespace tv {

enum class ValueKind {
  None,
  Int,
  Float,
  Bool,
  String,
  Color,
  Object,
  Vector2,
  Vector3,
  Quaternion,
  List,
  Asset,
  Prefab,
  Event,  // a field kind only: a list of scene bindings, never a Value
};

// An asset by path ("Materials/CarRed"); what kind of asset the field wants is the field's.
// A live value rides along in `handle`, so a copy of an object shares the very asset its
// original holds (a material made at run time has no path to load it back by).
struct AssetRef {
  AssetRef() = default;
  explicit AssetRef(std::string p, std::shared_ptr<const void> h = nullptr, const char* t = nullptr)
      : path(std::move(p)), handle(std::move(h)), handleType(t) {}
  std::string path;
  std::shared_ptr<const void> handle;
  const char* handleType = nullptr;  // the asset kind the handle holds
  bool operator==(const AssetRef& o) const { return path == o.path; }
};

// A blueprint by its registered name (a catalogue's car templates).
struct PrefabRef {
  std::string name;
  bool empty() const { return name.empty(); }
  bool operator==(const PrefabRef&) const = default;
};

struct Value;
struct ValueList {
  std::vector<Value> items;
  bool operator==(const ValueList& o) const;
};

using ValueVariant = std::variant<std::monostate, int, float, bool, std::string, Color, ObjectRef,
                                  Vector2, Vector3, Quaternion, ValueList, AssetRef, PrefabRef>;

// What an operation takes or returns and what a field holds, as the registry sees it.
struct Value : ValueVariant {
  using ValueVariant::ValueVariant;
  using ValueVariant::operator=;
  Value() = default;
  Value(const char* s) : ValueVariant(std::string(s)) {}
};

ValueKind KindOf(const Value& v);
const char* KindName(ValueKind k);
std::string ValueToString(const Value& v);

// Converts between the simple kinds the way a scene binding or a script would (int <-> float,
// "true"/"1" -> bool, text -> number). False when the value cannot stand for the wanted kind.
bool ConvertValue(const Value& in, ValueKind want, Value& out);

}  // namespace tv
