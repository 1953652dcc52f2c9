#pragma once
#include <string>

namespace tv {

// What an ad event tells about the impression it belongs to.
struct AdInfo {
  std::string networkName;
  std::string adUnitIdentifier;
  std::string adFormat;  // "BANNER", "MREC", "INTER", "REWARDED", "APPOPEN"
  double revenue = 0;    // US dollars for this one impression
};

// Where a mediation banner or medium rectangle sits on screen.
enum class AdPosition {
  TopCenter,
  BottomCenter,
  Centered,
  TopLeft,
  TopRight,
  BottomLeft,
  BottomRight
};
const char* AdPositionName(AdPosition p);

// One tracked ad impression, as the attribution service takes it.
struct AdImpressionRecord {
  std::string adNetwork;
  std::string mediationPlatform;
  std::string adAppId;
  std::string adUnitId;
  int adTypeCode = 0;  // banner 5, rewarded 1, app-open 0, interstitial 3, medium rectangle 10
  double ecpm = 0;
  std::string currency;
  bool rendered = true;
};

}  // namespace tv
