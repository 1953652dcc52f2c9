/*
 * Appends impression records to one static list that grows until Clear or the World-scope reset
 * empties it; tracked returns a live reference, so its holder sees later additions and clearing.
 */
#include "platform/ads/AttributionTracker.h"

#include "engine/core/Statics.h"

namespace tv {
namespace {
std::vector<AdImpressionRecord>& List() {
  static std::vector<AdImpressionRecord> list;
  return list;
}
const bool kReset = TV_STATIC_RESET(
    "AttributionTracker", [] { List().clear(); }, StaticScope::World);
}  // namespace

void AttributionTracker::TrackAdImpression(const AdImpressionRecord& r) {
  (void)kReset;
  List().push_back(r);
}

const std::vector<AdImpressionRecord>& AttributionTracker::tracked() { return List(); }
void AttributionTracker::Clear() { List().clear(); }

}  // namespace tv
