/*
 * Holds one set of display values for the whole process; a setter's change is visible to the
 * getters at once, without waiting for a frame.
 */
#include "engine/input/Screen.h"

#include <algorithm>

namespace tv {

namespace {
struct State {
  int width = 1280;
  int height = 720;
  float dpi = 160.0f;
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
  int sleepTimeout = -2;  // the system setting
};
State& S() {
  static State s;
  return s;
}
}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
float Screen::dpi() { return S().dpi; }
ScreenOrientation Screen::orientation() { return S().orientation; }
int Screen::sleepTimeout() { return S().sleepTimeout; }

// Each side is clamped by itself: (0, 720) is stored as 1 by 720.
void Screen::SetResolution(int w, int h) {
  S().width = std::max(1, w);
  S().height = std::max(1, h);
}
// Zero or a negative density falls back to the default 160.
void Screen::SetDpi(float d) { S().dpi = d > 0 ? d : 160.0f; }
void Screen::SetOrientation(ScreenOrientation o) { S().orientation = o; }
void Screen::SetSleepTimeout(int t) { S().sleepTimeout = t; }

}  // namespace tv
