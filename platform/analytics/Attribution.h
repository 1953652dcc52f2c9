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

using AttributionData = std::map<std::string, std::string>;

// The attribution service's start-up. It keeps what it was told (for tests and QA scripts); paid
// impressions go to its tracker (platform/ads/AttributionTracker). Its answers (start completed
// with a code, attribution received with an error code and data) reach the main loop at the end of
// a frame, never inside the call.
struct Attribution {
  using StartCallback = std::function<void(int code)>;
  using AttributionCallback = std::function<void(int errorCode, const AttributionData& data)>;

  static void PreInit(const std::string& appKey);
  static void Init(const std::string& appKey, const AttributionConfig& config,
                   const AttributionRemoteConfig& remote, AttributionCallback onAttribution,
                   StartCallback onStart);

  // What was asked, in order.
  static const std::vector<std::string>& preInitKeys();
  static const std::vector<std::string>& initKeys();
  static const AttributionConfig* lastConfig();  // null before Init
  // "key=value, key=value"
  static std::string DataText(const AttributionData& data);

  // Tests and QA scripts: what the service answers at the next Init.
  static void SetAnswers(int startCode, int attributionError, AttributionData data);
};

}  // namespace tv
