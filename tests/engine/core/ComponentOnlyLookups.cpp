// Only Component.h (through the header): the lookups must compile and link from here.
#include "tests/engine/core/ComponentOnlyLookups.h"

namespace tv::test {

LookupResults LookUpFrom(const Component* from) {
  return {from->GetComponent<LookupMark>(), from->GetComponentInChildren<LookupMark>(),
          from->GetComponentInChildren<LookupMark>(true), from->GetComponentInParent<LookupMark>()};
}

}  // namespace tv::test
