/*
 * Reduces game values and JSON to a Scalar and checks it against the literal of a script
 * comparison. FromValue and FromJson choose the kind, and Compare lets that kind decide how the
 * literal is parsed and which operators apply. A literal or operator that does not suit the kind
 * sets error and leaves holds false, so error has to be read first to tell a wrong script from a
 * condition that failed.
 */
#include "app/qa/QaValues.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Object.h"

namespace tv::qa {
namespace {
// Built from == and < alone, so a NaN on either side makes all but Ne false. Compare settles Near
// before it gets here.
template <class T>
bool Order(const T& a, const T& b, CmpOp op) {
  switch (op) {
    case CmpOp::Eq:
      return a == b;
    case CmpOp::Ne:
      return !(a == b);
    case CmpOp::Lt:
      return a < b;
    case CmpOp::Le:
      return a < b || a == b;
    case CmpOp::Gt:
      return b < a;
    case CmpOp::Ge:
      return b < a || a == b;
    case CmpOp::Near:
      return false;
  }
  return false;
}

// A quoted "null" is plain text, so a script can still name an object called null.
bool IsNullWord(const Token& t) { return !t.quoted && (t.text == "null" || t.text == "none"); }
}  // namespace

Scalar FromNumber(double d, bool isFloat) {
  Scalar s;
  s.kind = Scalar::Kind::Number;
  s.number = d;
  s.isFloat = isFloat;
  // Printed at float precision: 0.1f widened to double would show as 0.10000000149011612, while
  // the cast back gives 0.1.
  s.shown = isFloat ? fmt::format("{}", static_cast<float>(d)) : fmt::format("{}", d);
  return s;
}

Scalar FromText(const std::string& text) {
  Scalar s;
  s.kind = Scalar::Kind::String;
  s.text = text;
  s.shown = fmt::format("\"{}\"", text);
  return s;
}

Scalar FromValue(const Value& v) {
  Scalar s;
  switch (KindOf(v)) {
    case ValueKind::None:
      s.shown = "nothing";
      return s;
    case ValueKind::Int:
      return FromNumber(std::get<int>(v), false);
    case ValueKind::Float:
      return FromNumber(std::get<float>(v), true);
    case ValueKind::Bool:
      s.kind = Scalar::Kind::Bool;
      s.boolean = std::get<bool>(v);
      s.shown = s.boolean ? "true" : "false";
      return s;
    case ValueKind::String:
      return FromText(std::get<std::string>(v));
    case ValueKind::Color:
      s.kind = Scalar::Kind::Color;
      s.color = std::get<Color>(v);
      s.shown = ValueToString(v);
      return s;
    case ValueKind::Object:
      if (Object* o = std::get<ObjectRef>(v).get()) {
        // isObject lets Compare tell a live object from a plain string when the literal is null.
        s = FromText(o->GetName());
        s.shown = o->GetName();
        s.isObject = true;
        return s;
      }
      s.shown = "null";
      return s;
    case ValueKind::Asset:
    case ValueKind::Prefab:
      // Compared by the name they hold, as a script writes it.
      s = FromText(ValueToString(v));
      return s;
    // These have no kind of their own, so == needs the script to write them exactly as
    // ValueToString does.
    case ValueKind::Vector2:
    case ValueKind::Vector3:
    case ValueKind::Quaternion:
    case ValueKind::List:
    case ValueKind::Event:
      s = FromText(ValueToString(v));
      s.shown = s.text;
      return s;
  }
  return s;
}

Scalar FromJson(const nlohmann::ordered_json& j) {
  Scalar s;
  if (j.is_null()) {
    s.shown = "null";
  } else if (j.is_boolean()) {
    s.kind = Scalar::Kind::Bool;
    s.boolean = j.get<bool>();
    s.shown = s.boolean ? "true" : "false";
  } else if (j.is_number()) {
    s = FromNumber(j.get<double>(), false);
    s.shown = j.dump();
  } else if (j.is_string()) {
    s = FromText(j.get<std::string>());
  } else {
    // Arrays and objects compare as compact JSON text in which key order counts. The replace
    // handler substitutes invalid UTF-8, where the default one would throw.
    s = FromText(j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    s.shown = s.text;
  }
  return s;
}

CompareResult Compare(const Scalar& a, const Comparison& cmp, const Token& lit) {
  CompareResult r;
  using K = Scalar::Kind;
  if (cmp.op == CmpOp::Near && a.kind != K::Number && a.kind != K::Color) {
    r.error = fmt::format("~= compares numbers; the value is {}", a.shown);
    return r;
  }
  switch (a.kind) {
    case K::Number: {
      double want;
      if (!ParseNumber(lit.text, want)) {
        r.error = fmt::format("'{}' is not a number (the value is {})", lit.text, a.shown);
        return r;
      }
      // The slack scales with the wanted value: 1e-9 up to 1, and 5e-6 for 5000.
      if (cmp.op == CmpOp::Near) {
        // A hair of slack so "~=0.1" holds at exactly 0.1 away in float precision.
        r.holds =
            std::fabs(a.number - want) <= cmp.tolerance + 1e-9 * std::fmax(1.0, std::fabs(want));
      } else if (a.isFloat) {
        // Both sides are narrowed, because a stored 0.1f and a written 0.1 differ as doubles but
        // are the same float.
        r.holds = Order(static_cast<float>(a.number), static_cast<float>(want), cmp.op);
      } else {
        r.holds = Order(a.number, want, cmp.op);
      }
      return r;
    }
    case K::Bool: {
      bool want;
      if (lit.text == "true" || lit.text == "1")
        want = true;
      else if (lit.text == "false" || lit.text == "0")
        want = false;
      else {
        r.error = fmt::format("'{}' is not true or false", lit.text);
        return r;
      }
      if (cmp.op != CmpOp::Eq && cmp.op != CmpOp::Ne) {
        r.error = "true and false compare only with == and !=";
        return r;
      }
      r.holds = Order(a.boolean, want, cmp.op);
      return r;
    }
    case K::String:
      // An unquoted null asks whether the reference is set, whatever the object is called; against
      // a plain string it is ordinary text.
      if (a.isObject && IsNullWord(lit)) {
        r.holds = cmp.op == CmpOp::Ne;  // a named object is not null
        if (cmp.op != CmpOp::Eq && cmp.op != CmpOp::Ne)
          r.error = "null compares only with == and !=";
        return r;
      }
      r.holds = Order(a.text, lit.text, cmp.op);
      return r;
    case K::Null:
      if (cmp.op != CmpOp::Eq && cmp.op != CmpOp::Ne) {
        r.error = fmt::format("{} compares only with == and !=", a.shown);
        return r;
      }
      // Null == null compares true with true and holds; null != Car compares false with false and
      // holds as well.
      r.holds = IsNullWord(lit) == (cmp.op == CmpOp::Eq);
      return r;
    case K::Color: {
      Color want;
      if (!ParseColor(lit.text, want)) {
        r.error = fmt::format("'{}' is not a colour (r,g,b,a)", lit.text);
        return r;
      }
      if (cmp.op != CmpOp::Eq && cmp.op != CmpOp::Ne && cmp.op != CmpOp::Near) {
        r.error = "colours compare only with ==, != and ~=";
        return r;
      }
      // Colour equality allows 1e-4 per channel, so a stored 0.50005 matches a written 0.5. One
      // channel outside the tolerance, alpha included, is enough to make != hold.
      const double tol = cmp.op == CmpOp::Near ? cmp.tolerance : 1e-4;
      const bool near =
          std::fabs(a.color.r - want.r) <= tol && std::fabs(a.color.g - want.g) <= tol &&
          std::fabs(a.color.b - want.b) <= tol && std::fabs(a.color.a - want.a) <= tol;
      r.holds = cmp.op == CmpOp::Ne ? !near : near;
      return r;
    }
  }
  return r;
}

}  // namespace tv::qa
