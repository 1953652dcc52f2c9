/*
 * Checks what the game sees of the desktop machine through Application, and what OsBridge records
 * of calls meant for the operating system. Reachability can be forced or left to the machine, and
 * opened addresses are kept in a list instead of being judged by a real browser.
 */
#include "platform/device/DesktopDevice.h"

#include <gtest/gtest.h>

#include "platform/device/OsBridge.h"
#include "tests/testkit/TestWorld.h"

namespace tv::test {
namespace {

TEST(DesktopDevice, the_game_sees_the_overridden_reachability_and_recorded_addresses) {
  TestWorld tw;
  DesktopDevice device;
  Application::SetDevice(&device);
  device.SetOnline(false);
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
  device.SetOnline(true);
  EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  device.SetReachabilityOverride(std::nullopt);  // the machine's own answer
  // The real answer differs between machines, so it is compared with the presence of a network
  // interface and not with a fixed value.
  EXPECT_EQ(Application::internetReachability() != NetworkReachability::NotReachable,
            DesktopDevice::HasNetworkInterface());

  Application::OpenURL("https://example.org/privacy");
  Application::OpenURL("file:///etc/passwd");  // refused before it reaches the device
  ASSERT_EQ(device.openedUrls().size(), 1u);
  EXPECT_EQ(device.openedUrls()[0], "https://example.org/privacy");
  // The device lives on this test's stack, so Application must drop the pointer before it goes
  // away.
  Application::SetDevice(nullptr);
}

TEST(OsBridge, records_calls_and_intents_in_order) {
  TestWorld tw;
  auto& bridge = OsBridge::Get();
  // The bridge is shared, so records left by earlier tests would spoil the counts.
  bridge.Clear();
  bridge.CallStatic("com.ads.Plugin", "showConsentDialog");
  bridge.StartActivity("android.settings.WIFI_SETTINGS");
  ASSERT_EQ(bridge.staticCalls().size(), 1u);
  EXPECT_EQ(bridge.staticCalls()[0], "com.ads.Plugin.showConsentDialog");
  ASSERT_EQ(bridge.intents().size(), 1u);
  // Starting an activity also writes its action to the log.
  EXPECT_TRUE(tw.logs().Contains("android.settings.WIFI_SETTINGS"));
  bridge.Clear();
}

}  // namespace
}  // namespace tv::test
