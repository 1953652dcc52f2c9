#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "app/qa/QaScript.h"
#include "engine/core/Value.h"

namespace tv::qa {

// A value the game holds, reduced to what a script can compare it with.
struct Scalar {
  enum class Kind { Number, Bool, String, Null, Color };
  Kind kind = Kind::Null;
  double number = 0;
  bool isFloat = false;  // compare in float precision, as the game stored it
  bool boolean = false;
  std::string text;       // strings, and the name of a named object
  bool isObject = false;  // a live object, compared by name; only it is "not null"
  Color color;
  std::string shown;  // how a FAIL line prints it
};

Scalar FromValue(const Value& v);
Scalar FromJson(const nlohmann::ordered_json& j);
Scalar FromNumber(double d, bool isFloat);
Scalar FromText(const std::string& s);

struct CompareResult {
  bool holds = false;
  std::string error;  // the script's value cannot stand for the game's: the script is wrong
};

CompareResult Compare(const Scalar& actual, const Comparison& cmp, const Token& literal);

}  // namespace tv::qa
