#pragma once
#include <vector>

#include "platform/ads/AdTypes.h"

namespace tv {

// The attribution service's impression tracking: each paid impression is kept (for tests and
// the QA player).
struct AttributionTracker {
  static void TrackAdImpression(const AdImpressionRecord& record);
  static const std::vector<AdImpressionRecord>& tracked();
  static void Clear();
};

}  // namespace tv
