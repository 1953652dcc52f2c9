#include "platform/vehicle/VehicleSettings.h"

#include "engine/core/Statics.h"

namespace tv {

VehicleSettings& VehicleSettings::Get() {
  static VehicleSettings settings;
  RegisterStaticReset("VehicleSettings", [] { settings = VehicleSettings{}; });
  return settings;
}

}  // namespace tv
