#pragma once
#include <string>

#include "engine/core/Component.h"

namespace tv {

// Starts the attribution service when it first updates, with the app key and the game's fixed
// configuration, and logs the service's two answers.
//
// The app key is a setting, not a constant of the code: scene data holds each build's key
// ("b7f04e2c91a6d8e5" in this game's files) and the TARVOLO_ATTRIBUTION_APP_KEY environment
// variable replaces it. A key that is not 16 lower-case hex digits is refused with one log line
// and the service is not started.
class AttributionInit : public MonoBehaviour {
  TV_CLASS(AttributionInit, MonoBehaviour)
 public:
  static void Reflect(Reflector<AttributionInit>& r);

  std::string AppKey;

  void Start() override;
  // The key in force: the environment's when set, else AppKey.
  std::string ResolvedAppKey() const;
  static bool IsValidAppKey(const std::string& key);
};

}  // namespace tv
