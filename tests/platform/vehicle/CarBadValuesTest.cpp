// Values from data or a script that would blow the car up are refused where they come in.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/vehicle/WheelCollider.h"
#include "tests/platform/vehicle/CarTestRig.h"

namespace tv::test {
namespace {

TEST(CarBadValues, impossible_masses_and_wheel_sizes_are_refused_and_the_car_drives_on) {
  CarTestRig rig;
  const float mass = rig.rb->mass();
  WheelCollider* wheel = rig.car->gameObject->GetComponentInChildren<WheelCollider>();
  ASSERT_NE(wheel, nullptr);
  const float radius = wheel->radius();
  rig.tw.logs().Clear();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (float bad : {1e-38f, 0.0f, -5.0f, nan, inf, 1e30f}) {
    rig.rb->SetMass(bad);
    EXPECT_EQ(rig.rb->mass(), mass) << bad;
  }
  for (float bad : {1e30f, nan, -inf}) {
    wheel->SetRadius(bad);
    EXPECT_EQ(wheel->radius(), radius) << bad;
  }
  rig.rb->SetVelocity(Vector3(nan, 0, 0));
  rig.rb->SetDrag(nan);
  EXPECT_TRUE(std::isfinite(rig.rb->drag()));
  EXPECT_EQ(rig.tw.logs().ErrorCount(), 6 + 3 + 1);  // one line each

  // Full gas after all that: the car still drives (the sanitizer build checks no float became an
  // int out of range on the way).
  rig.car->gasInput = 1;
  rig.Steps(150);
  EXPECT_TRUE(std::isfinite(rig.Kmh()));
  EXPECT_GT(rig.Kmh(), 10.0f);
  EXPECT_GE(rig.car->currentGear(), 1);
}

}  // namespace
}  // namespace tv::test
