#pragma once
#include "engine/core/Component.h"

namespace tv::test {

class LookupMark : public MonoBehaviour {
  TV_CLASS(LookupMark, MonoBehaviour)
 public:
  static void Reflect(Reflector<LookupMark>& r) { TV_FIELD(r, id); }
  int id = 0;
};

struct LookupResults {
  LookupMark* self = nullptr;
  LookupMark* inChildren = nullptr;
  LookupMark* inChildrenWithInactive = nullptr;
  LookupMark* inParent = nullptr;
};

// Runs a component's lookups from a file that includes Component.h and nothing of GameObject.
LookupResults LookUpFrom(const Component* from);

}  // namespace tv::test
