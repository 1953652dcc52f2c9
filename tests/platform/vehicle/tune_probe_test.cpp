/*
 * Prints acceleration, top speed and slide behaviour of the test car for reading by eye. It holds
 * no expectations, so the printed figures cannot fail it.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "tests/platform/vehicle/CarTestRig.h"
#include "platform/vehicle/WheelCollider.h"

namespace tv {
TEST(TuneProbe, run) {
  test::CarTestRig rig;
  std::printf("rest y=%.3f\n", rig.car->transform->position().y);
  for (auto* w : rig.car->wheels()) std::printf(" wheel grounded=%d len=%.3f\n", w->isGrounded(), w->state().suspensionLength);
  rig.Inputs(1, 0, 0, 0);
  float t = 0; bool got100 = false;
  // 2500 steps are 50 s; a line comes out every 250 steps, or 5 s, and the time to 100 km/h is
  // printed once.
  for (int i = 0; i < 2500; ++i) { rig.Steps(1); t += 0.02f; if (!got100 && rig.Kmh() >= 100) { got100 = true; std::printf("0-100 %.2fs\n", t);} if (i % 250 == 0) std::printf("t=%.1f kmh=%.1f z=%.1f x=%.2f y=%.2f\n", t, rig.Kmh(), rig.car->transform->position().z, rig.car->transform->position().x, rig.car->transform->position().y); }
  std::printf("top %.1f\n", rig.Kmh());
}
TEST(TuneProbe, drift) {
  // Runs the presets with values 0 to 3, each on a new rig so no speed carries over.
  for (int preset = 0; preset < 4; ++preset) {
  test::CarTestRig rig;
  VehicleSettings::Get().behaviorType = static_cast<BehaviorType>(preset);
  rig.Inputs(1, 0, 0, 0);
  rig.StepUntil(30, [&] { return rig.Kmh() >= 100; });
  std::printf("preset %d at 100 after..\n", preset);
  rig.Inputs(0, 0, 1, 1);
  float t = 0; float maxA = 0; bool held=false;
  for (int i = 0; i < 60; ++i) { rig.Steps(1); t += 0.02f; float a = rig.DriftAngle(); maxA = std::max(maxA, a); if (a > 30 && !held) { std::printf(" >30 at t=%.2f kmh=%.1f\n", t, rig.Kmh()); held = true; } }
  std::printf(" after hb: angle=%.1f kmh=%.1f\n", rig.DriftAngle(), rig.Kmh());
  // hold with counter-steer controller
  int okSteps = 0;
  for (int i = 0; i < 250; ++i) {
    float sa = rig.SignedDriftAngle();  // negative for right-hand drift
    float err = (-sa) - 35.0f;  // positive: too much angle
    // Holds half lock into the turn at 35 degrees and eases off as the slide opens: 45 gives 0, 65
    // or more gives -1, and 25 or less gives 1.
    float steer = std::clamp(0.5f - 0.05f * err, -1.0f, 1.0f);
    rig.Inputs(0.8f, 0, steer, 0);
    rig.Steps(1);
    float a = rig.DriftAngle();
    if (a > 20 && a < 70) okSteps++;
    if (i % 25 == 0) std::printf("  t=%.2f angle=%.1f signed=%.1f kmh=%.1f steer=%.2f sliding=%d\n", i*0.02f, a, sa, rig.Kmh(), steer, rig.car->isSliding());
  }
  std::printf(" held %d/250 steps\n", okSteps);
  }
}
}
