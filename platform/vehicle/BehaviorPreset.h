#pragma once
#include "platform/vehicle/VehicleSettings.h"

namespace tv {

// How a driving preset handles: grips are multiples of the car's own wheel grip.
struct BehaviorPreset {
  float frontGrip = 1.0f;
  float rearGrip = 1.0f;
  float handbrakeRearGrip = 0.3f;  // while the handbrake is pulled
  float slideRearGrip = 0.5f;      // while the car slides, after the handbrake
  float gripRecovery = 1.0f;       // per second, back to full grip once the slide ends
  float yawDamping = 2.0f;         // damps changes of the slide angle while sliding
  float maxSlideAngle = 60.0f;     // beyond this a torque turns the car back (no spin)
  float spinGuard = 6.0f;
  float speedKeeping = 0.0f;  // m/s^2 of push along the travel while sliding on the gas
  float counterSteerAssist =
      0.0f;                       // share of the slide angle the front wheels follow by themselves
  float steerLow = 35.0f;         // maximum steer angle standing still ...
  float steerHigh = 16.0f;        // ... and at 150 km/h
  float steerSlideExtra = 10.0f;  // more lock while sliding, for counter-steer
  float holdAngle = 35.0f;        // past this slide angle the rear grip comes back bit by bit
  float slideDriveShare = 0.5f;   // of the drive the rear tyres take while sliding; the rest
                                  // pushes the car along its travel

  static const BehaviorPreset& For(BehaviorType t);
};

}  // namespace tv
