/*
 * Keeps calls to the phone's OS in two lists, in the order made, and logs each one.
 */
#include "platform/device/OsBridge.h"

#include "engine/core/Statics.h"
#include "engine/io/Debug.h"

namespace tv {

namespace {
// Host scope, not World: the records outlast a change of world, so a script can still read them
// after a restart.
const bool kBridgeReset = TV_STATIC_RESET(
    "OsBridge", [] { OsBridge::Get().Clear(); }, StaticScope::Host);
}  // namespace

OsBridge& OsBridge::Get() {
  (void)kBridgeReset;
  static OsBridge bridge;
  return bridge;
}

void OsBridge::CallStatic(const std::string& className, const std::string& method) {
  calls_.push_back(className + "." + method);
  Debug::Log("OS bridge: call " + className + "." + method);
}

void OsBridge::StartActivity(const std::string& intentAction) {
  intents_.push_back(intentAction);
  Debug::Log("OS bridge: start activity " + intentAction);
}

void OsBridge::Clear() {
  calls_.clear();
  intents_.clear();
}

}  // namespace tv
