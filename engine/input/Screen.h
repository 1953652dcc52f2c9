#pragma once

namespace tv {

enum class ScreenOrientation {
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
  AutoRotation = 5
};

// The display as the game sees it. Headless it is a landscape phone-sized screen; the window
// back end sets the real size. It describes the device, so a world teardown leaves it alone.
struct Screen {
  static int width();
  static int height();
  static float dpi();
  static ScreenOrientation orientation();
  static int sleepTimeout();  // -1: never dim

  static void SetResolution(int width, int height);  // sizes below 1 are taken as 1
  static void SetDpi(float dpi);
  static void SetOrientation(ScreenOrientation o);
  static void SetSleepTimeout(int t);
};

}  // namespace tv
