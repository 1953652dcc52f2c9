/*
 * Holds the one settings object, built on first use and put back to its defaults by the registered
 * reset.
 */
#include "platform/vehicle/VehicleSettings.h"

#include "engine/core/Statics.h"

namespace tv {

VehicleSettings& VehicleSettings::Get() {
  static VehicleSettings settings;
  static const bool once =
      (RegisterStaticReset("VehicleSettings", [] { settings = VehicleSettings{}; }), true);
  (void)once;
  return settings;
}

}  // namespace tv
