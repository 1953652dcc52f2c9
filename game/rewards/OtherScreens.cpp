/*
 * Finds a component by its registered class name, then calls an operation or reads a field through
 * reflection.
 */
#include "game/rewards/OtherScreens.h"

#include "engine/core/World.h"

namespace tv::other_screens {

Component* Find(const std::string& className) {
  const ClassInfo* cls = ClassInfo::FindByName(className);
  if (!cls || !World::TryCurrent()) return nullptr;
  Component* found = nullptr;
  // The pass that includes inactive objects runs when the first found nothing; returning false
  // ends a walk at the first match.
  for (bool inactive : {false, true}) {
    World::Current().ForEachObject(inactive, [&](GameObject* g) {
      found = g->GetComponent(*cls);
      return found == nullptr;
    });
    if (found) break;
  }
  return found;
}

bool Call(const std::string& className, const std::string& op) {
  Component* c = Find(className);
  if (!c) return false;
  CallOperation(c, op);
  return true;
}

bool ReadBool(const std::string& className, const std::string& field, bool fallback) {
  Component* c = Find(className);
  if (!c) return fallback;
  const FieldInfo* f = c->GetType().FindField(field);
  if (!f) return fallback;
  const Value v = f->get(c);
  // A field of another type also gives the fallback.
  if (const bool* b = std::get_if<bool>(&v)) return *b;
  return fallback;
}

}  // namespace tv::other_screens
