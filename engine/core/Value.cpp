#include "engine/core/Value.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace tv {

ValueKind KindOf(const Value& v) { return static_cast<ValueKind>(v.index()); }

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
  }
  return "?";
}

std::string ValueToString(const Value& v) {
  switch (KindOf(v)) {
    case ValueKind::None:
      return "none";
    case ValueKind::Int:
      return std::to_string(std::get<int>(v));
    case ValueKind::Float:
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
  }
  return "";
}

namespace {
bool ParseInt(const std::string& s, int& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}
// Plain finite numbers only, read the same whatever the C locale says ("1.5", never "1,5").
bool ParseFloat(const std::string& s, float& out) {
  float f = 0.0f;
  auto r = std::from_chars(s.data(), s.data() + s.size(), f);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || s.empty() || !std::isfinite(f))
    return false;
  out = f;
  return true;
}

// Towards zero, as a cast would; a value no int can hold (or NaN) is refused instead of wrapping.
bool FloatToInt(float f, int& out) {
  if (!(f > -2147483904.0f && f < 2147483648.0f)) return false;
  out = static_cast<int>(f);
  return true;
}
}  // namespace

bool ConvertValue(const Value& in, ValueKind want, Value& out) {
  const ValueKind have = KindOf(in);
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
    case ValueKind::Bool:
      if (have == ValueKind::Int) {
        out = std::get<int>(in) != 0;
        return true;
      }
      if (have == ValueKind::String) {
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
      if (have == ValueKind::None) {
        out = ObjectRef{};
        return true;
      }
      return false;
  }
  return false;
}

}  // namespace tv
