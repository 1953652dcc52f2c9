#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tv {

// The start-up configuration the attribution service takes.
struct AttributionConfig {
  bool debugMode = false;
  bool logOutput = true;
  bool gdprArea = false;
  bool adPersonalization = false;
  bool adUserData = false;
  bool reportOver2G = false;
  bool childDirected = false;
  bool kidsApp = false;
  bool delayedDeepLink = false;
  int trackingAuthorizationWait = 0;  // seconds
  std::string socialAppId;            // empty: none
};

struct AttributionRemoteConfig {
  bool enabled = true;
  int mergeMode = 0;  // the service's default merge
  std::vector<std::string> customIdProperties;
};

// A paid ad impression as the attribution service takes it.
struct AttributionImpression {
  std::string network;   // the ad network that served it
  std::string adUnit;    // unit id or placement
  std::string adFormat;  // "BANNER", "INTER", "REWARDED", ...
  double revenue = 0;
  std::string currency = "USD";
};

using AttributionData = std::map<std::string, std::string>;

// The attribution service stand-in. It keeps what it was told (for tests and QA scripts) and
// writes tracked impressions to the same JSON-lines sinks as analytics, as event
// "attribution_impression". Its answers (start completed with a code, attribution received with
// an error code and data) reach the main loop at the end of a frame, never inside the call.
struct Attribution {
  using StartCallback = std::function<void(int code)>;
  using AttributionCallback = std::function<void(int errorCode, const AttributionData& data)>;

  static void PreInit(const std::string& appKey);
  static void Init(const std::string& appKey, const AttributionConfig& config,
                   const AttributionRemoteConfig& remote, AttributionCallback onAttribution,
                   StartCallback onStart);
  static void TrackAdImpression(const AttributionImpression& impression);

  // What was asked, in order.
  static const std::vector<std::string>& preInitKeys();
  static const std::vector<std::string>& initKeys();
  static const AttributionConfig* lastConfig();  // null before Init
  static const std::vector<AttributionImpression>& impressions();
  // "key=value, key=value"
  static std::string DataText(const AttributionData& data);

  // Tests and QA scripts: what the service answers at the next Init.
  static void SetAnswers(int startCode, int attributionError, AttributionData data);
};

}  // namespace tv
