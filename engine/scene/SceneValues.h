#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Reflector.h"

namespace tv::scenefile {

using Json = nlohmann::ordered_json;

// What a value in a file means depends on the kind the registry gives its field. These turn
// one file value into a registry Value and back; `resolve` turns a PATH into an object (null
// and an error message when it names nothing).
struct ValueShape {
  ValueKind kind = ValueKind::None;
  ValueKind elem = ValueKind::None;
  const ClassInfo* refClass = nullptr;
  std::string assetType;
};
ValueShape ShapeOf(const FieldInfo& f);
ValueShape ShapeOfArg(const OpInfo& op);

using Resolver = std::function<Object*(const std::string& path, std::string& error)>;

// False with a message when the file value cannot stand for the shape.
bool JsonToValue(const Json& j, const ValueShape& shape, const Resolver& resolve, Value& out,
                 std::string& error);

// `pathOf` gives the path of a referenced object, or "" when it is outside what is written.
Json ValueToJson(const Value& v, const std::function<std::string(Object*)>& pathOf);

}  // namespace tv::scenefile
