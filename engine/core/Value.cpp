/*
 * Gives a Value its runtime kind, its text form and its conversions to other kinds. KindOf drives
 * the rest: ValueToString and ConvertValue switch on it, then take the matching alternative out of
 * the variant. ConvertValue returns false for a pair it does not support or text it cannot read,
 * and leaves out untouched then, so a caller's earlier value survives.
 */
#include "engine/core/Value.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace tv {

// The cast holds only while ValueKind lists its kinds in the same order as the variant's
// alternatives; a new kind must take the same place in both.
ValueKind KindOf(const Value& v) { return static_cast<ValueKind>(v.index()); }

bool ValueList::operator==(const ValueList& o) const {
  if (items.size() != o.items.size()) return false;
  // Order counts, and so does kind: an int 1 and a float 1 are different items.
  for (size_t i = 0; i < items.size(); ++i)
    if (!(static_cast<const ValueVariant&>(items[i]) ==
          static_cast<const ValueVariant&>(o.items[i])))
      return false;
  return true;
}

const char* KindName(ValueKind k) {
  switch (k) {
    case ValueKind::None:
      return "none";
    case ValueKind::Int:
      return "int";
    case ValueKind::Float:
      return "float";
    case ValueKind::Bool:
      return "bool";
    case ValueKind::String:
      return "string";
    case ValueKind::Color:
      return "colour";
    case ValueKind::Object:
      return "object";
    case ValueKind::Vector2:
      return "vector2";
    case ValueKind::Vector3:
      return "vector3";
    case ValueKind::Quaternion:
      return "quaternion";
    case ValueKind::List:
      return "list";
    case ValueKind::Asset:
      return "asset";
    case ValueKind::Prefab:
      return "prefab";
    case ValueKind::Event:
      return "event";
  }
  // Only a number outside the enum gets here. With no default case, a compiler can warn about a
  // kind that has no name above.
  return "?";
}

std::string ValueToString(const Value& v) {
  switch (KindOf(v)) {
    case ValueKind::None:
      return "none";
    case ValueKind::Int:
      return std::to_string(std::get<int>(v));
    case ValueKind::Float:
      // Gives the shortest text that reads back as the same float, so 0.1f prints as 0.1.
      return fmt::format("{}", std::get<float>(v));
    case ValueKind::Bool:
      return std::get<bool>(v) ? "true" : "false";
    case ValueKind::String:
      return std::get<std::string>(v);
    case ValueKind::Color:
      return ColorToString(std::get<Color>(v));
    case ValueKind::Object: {
      Object* o = std::get<ObjectRef>(v).get();
      return o ? o->GetName() : "null";
    }
    case ValueKind::Vector2: {
      const auto& v2 = std::get<Vector2>(v);
      return fmt::format("({}, {})", v2.x, v2.y);
    }
    case ValueKind::Vector3: {
      const auto& v3 = std::get<Vector3>(v);
      return fmt::format("({}, {}, {})", v3.x, v3.y, v3.z);
    }
    case ValueKind::Quaternion: {
      // Shown as Euler angles for reading; ConvertValue has no way back from this text to a
      // quaternion.
      const Vector3 e = EulerAngles(std::get<Quaternion>(v));
      return fmt::format("euler({}, {}, {})", e.x, e.y, e.z);
    }
    case ValueKind::List: {
      std::string s = "[";
      const auto& items = std::get<ValueList>(v).items;
      for (size_t i = 0; i < items.size(); ++i) {
        if (i) s += ", ";
        // Nested lists print with their own brackets. Strings are not quoted, so a single item "a,
        // b" looks like two items.
        s += ValueToString(items[i]);
      }
      return s + "]";
    }
    case ValueKind::Asset:
      return std::get<AssetRef>(v).path;
    case ValueKind::Prefab:
      return std::get<PrefabRef>(v).name;
    case ValueKind::Event:
      return "event";
  }
  return "";
}

namespace {
bool ParseInt(const std::string& s, int& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole text must be used up: "12" passes, while "12a", "1.5", " 12" and "+12" are refused,
  // as is a number too large for an int.
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}
// Plain finite numbers only, read the same whatever the C locale says ("1.5", never "1,5").
bool ParseFloat(const std::string& s, float& out) {
  float f = 0.0f;
  auto r = std::from_chars(s.data(), s.data() + s.size(), f);
  // from_chars also accepts "inf" and "nan", so the finite test is what keeps them out. Parsing
  // into a local leaves out unchanged on failure.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || s.empty() || !std::isfinite(f))
    return false;
  out = f;
  return true;
}

// Towards zero, as a cast would; a value no int can hold (or NaN) is refused instead of wrapping.
bool FloatToInt(float f, int& out) {
  // Floats below -2147483648 are 256 apart, so the lower bound is the next one down and the
  // smallest int still passes. The upper bound is one past the largest int; the nearest float
  // under it is 2147483520. NaN fails both comparisons, and the negation turns that into a
  // refusal. 3.9 gives 3 and -3.9 gives -3.
  if (!(f > -2147483904.0f && f < 2147483648.0f)) return false;
  out = static_cast<int>(f);
  return true;
}
}  // namespace

bool ConvertValue(const Value& in, ValueKind want, Value& out) {
  const ValueKind have = KindOf(in);
  // Lists and events get through only here; from any other kind they are refused below.
  if (have == want) {
    out = in;
    return true;
  }
  switch (want) {
    case ValueKind::None:
      out = Value{};
      return true;
    case ValueKind::Int:
      if (have == ValueKind::Float) {
        int i = 0;
        if (!FloatToInt(std::get<float>(in), i)) return false;
        out = i;
        return true;
      }
      if (have == ValueKind::Bool) {
        out = std::get<bool>(in) ? 1 : 0;
        return true;
      }
      if (have == ValueKind::String) {
        int i;
        if (!ParseInt(std::get<std::string>(in), i)) return false;
        out = i;
        return true;
      }
      return false;
    case ValueKind::Float:
      if (have == ValueKind::Int) {
        // Exact up to 16777216; beyond that ints may round, so 16777217 becomes 16777216.
        out = static_cast<float>(std::get<int>(in));
        return true;
      }
      if (have == ValueKind::String) {
        float f;
        if (!ParseFloat(std::get<std::string>(in), f)) return false;
        out = f;
        return true;
      }
      return false;
    // Floats are not accepted, just as the float case takes no bool; only int converts to and from
    // both.
    case ValueKind::Bool:
      if (have == ValueKind::Int) {
        out = std::get<int>(in) != 0;
        return true;
      }
      if (have == ValueKind::String) {
        // Exact, lower-case spellings only: "True" or "yes" is refused.
        const auto& s = std::get<std::string>(in);
        if (s == "true" || s == "1") {
          out = true;
          return true;
        }
        if (s == "false" || s == "0") {
          out = false;
          return true;
        }
      }
      return false;
    case ValueKind::String:
      // Works for every kind, but as display text: an object becomes its name and an event just
      // "event".
      out = ValueToString(in);
      return true;
    case ValueKind::Color:
      if (have == ValueKind::String) {
        Color c;
        if (!ParseColor(std::get<std::string>(in), c)) return false;
        out = c;
        return true;
      }
      return false;
    case ValueKind::Object:
      // Only none converts, to a null reference. Matching an object to a wanted class is done by
      // ConvertArg.
      if (have == ValueKind::None) {
        out = ObjectRef{};
        return true;
      }
      return false;
    case ValueKind::Vector3:
      if (have == ValueKind::Vector2) {
        const auto& v2 = std::get<Vector2>(in);
        out = Vector3(v2.x, v2.y, 0);
        return true;
      }
      return false;
    case ValueKind::Vector2:
      if (have == ValueKind::Vector3) {
        const auto& v3 = std::get<Vector3>(in);
        // Drops z, and the way back fills in 0: (1, 2, 3) becomes (1, 2) and then (1, 2, 0).
        out = Vector2(v3.x, v3.y);
        return true;
      }
      return false;
    case ValueKind::Quaternion:
      if (have == ValueKind::Vector3) {  // Euler angles in degrees
        out = Euler(std::get<Vector3>(in));
        return true;
      }
      return false;
    case ValueKind::Asset:
      if (have == ValueKind::String) {
        // Only wraps the path; whether such an asset exists is not checked at this point. Prefab
        // names below are treated alike.
        out = AssetRef{std::get<std::string>(in)};
        return true;
      }
      return false;
    case ValueKind::Prefab:
      if (have == ValueKind::String) {
        out = PrefabRef{std::get<std::string>(in)};
        return true;
      }
      return false;
    // A single value is not wrapped into a list; ConvertList handles lists item by item.
    case ValueKind::List:
    case ValueKind::Event:
      return false;
  }
  return false;
}

}  // namespace tv
