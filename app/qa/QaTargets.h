#pragma once
#include <string>

#include "engine/core/Reflector.h"

namespace tv {
class Object;
class GameObject;
}  // namespace tv

namespace tv::qa {

// Why a lookup found nothing. `error`: the script names something the game does not have (a
// class, field or operation): the script is wrong. `missing`: the names are right but nothing
// matches now (no such object yet, a null reference): the game is not where the script expects.
struct LookupProblem {
  std::string error;
  std::string missing;
  bool ok() const { return error.empty() && missing.empty(); }
};

// TARGET forms: ClassName, ClassName#N, ClassName.FIELD[.FIELD...], path:Root/Child/...,
// tag:NAME. ClassName takes the first live component of the class in lookup order, an active one
// when there is one; #N counts every live one, active or not, from 1.
Object* FindTarget(const std::string& target, LookupProblem& p);

// The object a component sits on, or the object itself.
GameObject* OwnerObject(Object* o);

// A dotted FIELD from `start`: every step but the last names an object (a Ref field, or an
// engine component of the object by class name); the last is a registered field. A field not on
// the object itself is looked for on its game object and then its components, in order.
struct FieldSpot {
  Object* owner = nullptr;
  const FieldInfo* field = nullptr;
};
FieldSpot FindFieldPath(Object* start, const std::string& dotted, LookupProblem& p);

// A registered operation of the object, else of its game object, else of its first component
// that has it.
struct OpSpot {
  Object* owner = nullptr;
  const OpInfo* op = nullptr;
};
OpSpot FindOperation(Object* target, const std::string& name, LookupProblem& p);

// A short readable name for messages: "Class on object".
std::string Describe(Object* o);

}  // namespace tv::qa
