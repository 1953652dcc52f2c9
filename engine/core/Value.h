#pragma once
#include <string>
#include <variant>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace tv {

enum class ValueKind { None, Int, Float, Bool, String, Color, Object };

// What an operation takes or returns and what a field holds, as the registry sees it.
using Value = std::variant<std::monostate, int, float, bool, std::string, Color, ObjectRef>;

ValueKind KindOf(const Value& v);
const char* KindName(ValueKind k);
std::string ValueToString(const Value& v);

// Converts between the simple kinds the way a scene binding or a script would (int <-> float,
// "true"/"1" -> bool, text -> number). False when the value cannot stand for the wanted kind.
bool ConvertValue(const Value& in, ValueKind want, Value& out);

}  // namespace tv
