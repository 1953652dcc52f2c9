/*
 * Maps a behaviour type to one of four constant handling tables, from which CarController::Drive
 * reads grip, steering lock and slide control. The tables are filled by position, so their values
 * must stay in the order of the struct's fields.
 */
#include "platform/vehicle/BehaviorPreset.h"

namespace tv {

const BehaviorPreset& BehaviorPreset::For(BehaviorType t) {
  // frontGrip, rearGrip, handbrake, slide, recovery, yawDamping, maxSlide, spinGuard,
  // speedKeeping, assist, steerLow, steerHigh, slideExtra, holdAngle, slideDriveShare
  static const BehaviorPreset custom{1.0f, 1.0f,  0.30f, 0.50f, 0.8f, 2.5f, 55,  25,
                                     3.5f, 0.30f, 35,    16,    10,   32,   0.5f};
  static const BehaviorPreset fun{1.0f, 0.95f, 0.30f, 0.48f, 0.8f, 3.0f, 58,   25,
                                  3.5f, 0.45f, 38,    18,    12,   34,   0.45f};
  static const BehaviorPreset drift{1.0f, 0.85f, 0.28f, 0.45f, 0.6f, 4.0f, 60,  30,
                                    3.0f, 0.60f, 40,    22,    15,   28,   0.4f};
  static const BehaviorPreset racing{1.1f, 1.1f,  0.35f, 0.70f, 1.5f, 2.0f, 45,  25,
                                     0.5f, 0.20f, 33,    14,    8,    25,   0.7f};
  switch (t) {
    case BehaviorType::Fun:
      return fun;
    case BehaviorType::Drift:
      return drift;
    case BehaviorType::Racing:
      return racing;
    case BehaviorType::Custom:
      break;
  }
  // Reached for Custom and for a value outside the enum, so the caller gets a valid table either
  // way.
  return custom;
}

}  // namespace tv
