/*
 * Converts between the JSON of scene files and the engine's Value type, in both directions.
 * JsonToValue is driven by a ValueShape, made from a field or an operation's argument, which tells
 * it the kind to expect and any class, element or asset type to hold it to. Names are checked
 * during conversion: references through the caller's resolver, assets and blueprints through their
 * registries. Failures come back as false plus a message, to which the caller can add file and
 * path. ValueToJson writes the forms JsonToValue reads, with floats shortened so that they look as
 * they would by hand.
 */
#include "engine/scene/SceneValues.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/scene/AssetTypes.h"

namespace tv::scenefile {
namespace {
// The range is checked as a double first, since converting a double too large for a float is
// undefined: 1e39 is refused instead of becoming infinity. `out` is left alone on failure.
bool Number(const Json& j, float& out) {
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

// The length must match exactly. A bad item stops the loop with earlier ones already written, so
// callers must not use `out` after false.
bool Floats(const Json& j, size_t n, float* out) {
  if (!j.is_array() || j.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (!Number(j[i], out[i])) return false;
  return true;
}

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads "#RRGGBB" or "#RRGGBBAA"; without the last pair alpha stays 1. "#FF8000" gives 255/255 =
// 1, 128/255 = about 0.502, and 0.
bool HexColor(const std::string& s, Color& out) {
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
    const int hi = Hex(s[1 + 2 * i]), lo = Hex(s[2 + 2 * i]);
    if (hi < 0 || lo < 0) return false;
    c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = Color(c[0], c[1], c[2], c[3]);
  return true;
}

// None and Event fall to the default, but JsonToValue answers those two with messages of its own
// and never asks for them here.
const char* Expected(ValueKind k) {
  switch (k) {
    case ValueKind::Int:
      return "a whole number";
    case ValueKind::Float:
      return "a number";
    case ValueKind::Bool:
      return "true or false";
    case ValueKind::String:
      return "a text";
    case ValueKind::Color:
      return "a colour [r, g, b, a] or \"#RRGGBB\"";
    case ValueKind::Object:
      return "a reference {\"ref\": PATH} or null";
    case ValueKind::Vector2:
      return "[x, y]";
    case ValueKind::Vector3:
      return "[x, y, z]";
    case ValueKind::Quaternion:
      return "Euler angles [x, y, z]";
    case ValueKind::List:
      return "a list";
    case ValueKind::Asset:
      return "an asset {\"asset\": PATH}";
    case ValueKind::Prefab:
      return "a blueprint {\"prefab\": NAME}";
    default:
      return "nothing";
  }
}

// Returns false in every case so that callers can report and leave in one statement. Long values
// are cut to 37 characters plus three dots, keeping a whole pasted object out of the message.
bool Fail(std::string& error, const ValueShape& shape, const Json& j) {
  std::string text = j.dump();
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  error = fmt::format("wants {}, not {}", Expected(shape.kind), text);
  return false;
}

// The shortest text that reads back as the same float, so dumps read as written.
double Short(float f) {
  // Widening 0.1f directly would dump as 0.10000000149011612. Formatting it as a float gives
  // "0.1", and reading that as a double gives a number that dumps as 0.1.
  const std::string text = fmt::format("{}", f);
  double d = f;
  std::from_chars(text.data(), text.data() + text.size(), d);
  return d;
}
}  // namespace

ValueShape ShapeOf(const FieldInfo& f) { return {f.kind, f.elem, f.refClass, f.assetType}; }
// An operation's argument carries no element kind and no asset type, so an asset argument is
// looked up with an empty type.
ValueShape ShapeOfArg(const OpInfo& op) { return {op.arg, ValueKind::None, op.argClass, {}}; }

// `out` is assigned only on success; on failure `error` says why. `resolve` is called for Object
// values alone and must fill `error` itself when it returns null, because its message is passed on
// unchanged.
bool JsonToValue(const Json& j, const ValueShape& shape, const Resolver& resolve, Value& out,
                 std::string& error) {
  switch (shape.kind) {
    case ValueKind::None:
      error = "takes no value";
      return false;
    case ValueKind::Int: {
      if (!j.is_number()) return Fail(error, shape, j);
      // A number written with a decimal point is fine if it is whole: 3.0 is taken as 3, 3.5 is
      // refused.
      if (j.is_number_float()) {
        const double d = j.get<double>();
        if (d != std::floor(d)) return Fail(error, shape, j);
      }
      // Past the range of an int is a mistake in the file, never a wrapped number.
      const double d = j.get<double>();
      // Compared as a double before any cast, so 2147483648 is caught here. A double holds every
      // int exactly, so nothing in range is rounded.
      if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) {
        error = fmt::format("{} is out of range for a whole number", j.dump());
        return false;
      }
      // The JSON library keeps parsed negative integers as signed and the others as unsigned.
      // Signed ones are read as integers; unsigned and whole decimal ones use `d`, already known
      // to fit.
      if (j.is_number_integer() && !j.is_number_unsigned()) {
        const long long v = j.get<long long>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
          error = fmt::format("{} is out of range for a whole number", j.dump());
          return false;
        }
        out = static_cast<int>(v);
      } else {
        out = static_cast<int>(d);
      }
      return true;
    }
    case ValueKind::Float: {
      float f;
      if (!Number(j, f)) return Fail(error, shape, j);
      out = f;
      return true;
    }
    case ValueKind::Bool:
      if (!j.is_boolean()) return Fail(error, shape, j);
      out = j.get<bool>();
      return true;
    case ValueKind::String:
      if (!j.is_string()) return Fail(error, shape, j);
      out = j.get<std::string>();
      return true;
    case ValueKind::Color: {
      float c[4] = {1, 1, 1, 1};
      Color col;
      if (j.is_string()) {
        if (!HexColor(j.get<std::string>(), col)) return Fail(error, shape, j);
        out = col;
        return true;
      }
      // The length test comes first in Floats, so three numbers fail the first try without
      // touching `c`, and alpha keeps its 1.
      if (!(Floats(j, 4, c) || Floats(j, 3, c))) return Fail(error, shape, j);
      out = Color(c[0], c[1], c[2], c[3]);
      return true;
    }
    case ValueKind::Vector2: {
      float v[2];
      if (!Floats(j, 2, v)) return Fail(error, shape, j);
      out = Vector2(v[0], v[1]);
      return true;
    }
    case ValueKind::Vector3: {
      float v[3];
      if (!Floats(j, 3, v)) return Fail(error, shape, j);
      out = Vector3(v[0], v[1], v[2]);
      return true;
    }
    case ValueKind::Quaternion: {
      float v[3];
      if (!Floats(j, 3, v)) return Fail(error, shape, j);
      out = Euler(Vector3(v[0], v[1], v[2]));
      return true;
    }
    case ValueKind::Object: {
      if (j.is_null()) {
        out = ObjectRef{};
        return true;
      }
      // The key is tested before it is read, since [] on a const Json needs the key to exist. The
      // size test refuses extra keys, as the schema does.
      if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string() || j.size() != 1)
        return Fail(error, shape, j);
      const std::string path = j["ref"].get<std::string>();
      Object* o = resolve(path, error);
      if (!o) return false;
      // A field that wants a certain class gets the object narrowed to it. Finding none is an
      // error, so a reference to the wrong sort of object doesn't quietly turn into null.
      if (shape.refClass) {
        Object* narrowed = detail::ResolveObjectArg(o, *shape.refClass);
        if (!narrowed) {
          error = fmt::format("reference {} has no {}", path, shape.refClass->name());
          return false;
        }
        o = narrowed;
      }
      out = ObjectRef(o);
      return true;
    }
    case ValueKind::Asset: {
      if (!j.is_object() || !j.contains("asset") || !j["asset"].is_string() || j.size() != 1)
        return Fail(error, shape, j);
      const std::string path = j["asset"].get<std::string>();
      // An empty path skips the lookup and means no asset, as null isn't accepted for this kind.
      if (!path.empty() && !AssetTypes::Exists(shape.assetType, path)) {
        error = fmt::format("no {} asset named {}",
                            shape.assetType.empty() ? "such" : shape.assetType, path);
        return false;
      }
      out = AssetRef{path};
      return true;
    }
    case ValueKind::Prefab: {
      if (j.is_null()) {
        out = PrefabRef{};
        return true;
      }
      if (!j.is_object() || !j.contains("prefab") || !j["prefab"].is_string() || j.size() != 1)
        return Fail(error, shape, j);
      const std::string name = j["prefab"].get<std::string>();
      // Only the name is stored, but it must already be registered, so blueprints have to be known
      // before the files that mention them are converted.
      if (!Prefabs::Has(name)) {
        error = fmt::format("no blueprint named {}", name);
        return false;
      }
      out = PrefabRef{name};
      return true;
    }
    case ValueKind::List: {
      if (!j.is_array()) return Fail(error, shape, j);
      ValueList list;
      // Items inherit the list's class and asset type, so each one is checked as strictly as a
      // single value would be.
      const ValueShape item{shape.elem, ValueKind::None, shape.refClass, shape.assetType};
      for (size_t i = 0; i < j.size(); ++i) {
        Value v;
        std::string e;
        if (!JsonToValue(j[i], item, resolve, v, e)) {
          // The index counts from zero: [1, "x"] as a list of floats reports `item 1: wants a
          // number, not "x"`. The first bad item ends the conversion and the partial list is
          // dropped.
          error = fmt::format("item {}: {}", i, e);
          return false;
        }
        list.items.push_back(std::move(v));
      }
      out = std::move(list);
      return true;
    }
    case ValueKind::Event:
      error = "an event is a list of bindings";
      return false;
  }
  return false;
}

// The reverse of JsonToValue. `pathOf` must give paths the resolver understands if the result is
// to be read back.
Json ValueToJson(const Value& v, const std::function<std::string(Object*)>& pathOf) {
  switch (KindOf(v)) {
    case ValueKind::None:
      return nullptr;
    case ValueKind::Int:
      return std::get<int>(v);
    case ValueKind::Float:
      return Short(std::get<float>(v));
    case ValueKind::Bool:
      return std::get<bool>(v);
    case ValueKind::String:
      return std::get<std::string>(v);
    case ValueKind::Color: {
      const Color& c = std::get<Color>(v);
      return Json::array({Short(c.r), Short(c.g), Short(c.b), Short(c.a)});
    }
    case ValueKind::Vector2: {
      const Vector2& a = std::get<Vector2>(v);
      return Json::array({Short(a.x), Short(a.y)});
    }
    case ValueKind::Vector3: {
      const Vector3& a = std::get<Vector3>(v);
      return Json::array({Short(a.x), Short(a.y), Short(a.z)});
    }
    case ValueKind::Quaternion: {
      // Angles are worked out from the quaternion, so they may differ from those in the file while
      // standing for the same rotation.
      const Vector3 e = EulerAngles(std::get<Quaternion>(v));
      return Json::array({Short(e.x), Short(e.y), Short(e.z)});
    }
    case ValueKind::Object: {
      Object* o = std::get<ObjectRef>(v).get();
      const std::string path = o ? pathOf(o) : std::string();
      // A reference that is empty, or whose object has no path, is written as null, which reads
      // back as an empty reference.
      if (path.empty()) return nullptr;
      return Json{{"ref", path}};
    }
    case ValueKind::List: {
      Json a = Json::array();
      for (const Value& item : std::get<ValueList>(v).items) a.push_back(ValueToJson(item, pathOf));
      return a;
    }
    case ValueKind::Asset:
      return Json{{"asset", std::get<AssetRef>(v).path}};
    case ValueKind::Prefab: {
      const auto& p = std::get<PrefabRef>(v);
      if (p.empty()) return nullptr;
      return Json{{"prefab", p.name}};
    }
    case ValueKind::Event:
      return nullptr;
  }
  return nullptr;
}

}  // namespace tv::scenefile
