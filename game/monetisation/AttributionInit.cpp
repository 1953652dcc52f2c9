/*
 * Hands the attribution service its app key, fixed settings and two logging call-backs, all from
 * Start. The key is resolved first and then checked for its form; only a key that passes reaches
 * PreInit and then Init.
 */
#include "game/monetisation/AttributionInit.h"

#include <cstdlib>

#include "engine/io/Debug.h"
#include "platform/analytics/Attribution.h"

namespace tv {

void AttributionInit::Reflect(Reflector<AttributionInit>& r) { TV_FIELD(r, AppKey); }

// Checks the form only: 16 characters, each 0-9 or a-f. "0123456789abcdef" passes, while
// "0123456789ABCDEF" fails at its first capital.
bool AttributionInit::IsValidAppKey(const std::string& key) {
  if (key.size() != 16) return false;
  for (char c : key)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::string AttributionInit::ResolvedAppKey() const {
  // A variable that is set but empty counts as not set, so AppKey stays in force.
  if (const char* env = std::getenv("TARVOLO_ATTRIBUTION_APP_KEY"); env && *env) return env;
  return AppKey;
}

void AttributionInit::Start() {
  const std::string key = ResolvedAppKey();
  if (!IsValidAppKey(key)) {
    // Never the key itself in the log: it is a build's secret.
    Debug::LogError(
        "Attribution: the app key setting is not 16 lower-case hex digits; the "
        "service is not started");
    return;
  }
  // The answers only log, so they need nothing of this object.
  auto onAttribution = [](int errorCode, const AttributionData& data) {
    // Code 0 is the success case, and only then is the data logged; any other code is logged as a
    // bare number.
    if (errorCode == 0)
      Debug::Log("attSuccessCallback =" + Attribution::DataText(data));
    else
      Debug::Log("errorCode = " + std::to_string(errorCode));
  };
  auto onStart = [](int code) { Debug::Log("initialization Success: " + std::to_string(code)); };
  Attribution::PreInit(key);
  AttributionConfig config;  // the defaults are this game's configuration
  config.debugMode = false;
  config.logOutput = true;
  config.gdprArea = false;
  config.adPersonalization = false;
  config.adUserData = false;
  config.reportOver2G = false;
  config.childDirected = false;
  config.kidsApp = false;
  config.delayedDeepLink = false;
  config.trackingAuthorizationWait = 0;
  AttributionRemoteConfig remote;
  remote.enabled = true;
  Attribution::Init(key, config, remote, onAttribution, onStart);
}

}  // namespace tv
