// Camera rigs and material effects as the player sees them, in a real window: the driving
// ground's glowing sign pulses, and the garage's showcase camera walks round the car.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "game/cameras/CustomCamera.h"
#include "game/cameras/ReflectionCamLimiter.h"
#include "game/cameras/UIDrag.h"
#include "tests/app/window/WindowFixture.h"

namespace tv::test {
namespace {

struct Shot {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  const uint8_t* At(int x, int y) const { return &px[static_cast<size_t>((y * w + x) * 3)]; }
  // Mean of one channel over a square patch round (x, y), rows from the top.
  float Mean(int cx, int cy, int half, int channel) const {
    double s = 0;
    int n = 0;
    for (int y = std::max(0, cy - half); y <= std::min(h - 1, cy + half); ++y)
      for (int x = std::max(0, cx - half); x <= std::min(w - 1, cx + half); ++x, ++n)
        s += At(x, y)[channel];
    return n ? static_cast<float>(s / n) : 0;
  }
  template <class F>
  float Share(F&& f) const {
    int n = 0;
    for (size_t i = 0; i + 2 < px.size(); i += 3)
      if (f(px[i], px[i + 1], px[i + 2])) ++n;
    return static_cast<float>(n) / static_cast<float>(w * h);
  }
};

// The red car, in the light or on its shaded side.
bool CarRed(int r, int g, int b) { return r > 25 && r > 2 * g && r > 2 * b; }

float ChangedShare(const Shot& a, const Shot& b) {
  int changed = 0;
  for (size_t i = 0; i + 2 < a.px.size(); i += 3) {
    const int d = std::abs(a.px[i] - b.px[i]) + std::abs(a.px[i + 1] - b.px[i + 1]) +
                  std::abs(a.px[i + 2] - b.px[i + 2]);
    if (d > 30) ++changed;
  }
  return static_cast<float>(changed) / static_cast<float>(a.w * a.h);
}

class CameraAndEffectsWindowTest : public WindowFixture {
 protected:
  Shot Take() { return Grab<Shot>(); }
  // Where a world point lands in the picture (rows from the top).
  void ToPixel(const Vector3& p, int& x, int& y, const Shot& s) {
    const Vector3 v = Camera::main()->WorldToViewportPoint(p);
    x = static_cast<int>(v.x * static_cast<float>(s.w));
    y = static_cast<int>((1.0f - v.y) * static_cast<float>(s.h));
  }
  static bool Tap(GameObject* go) {
    Button* b = go ? go->GetComponent<Button>() : nullptr;
    return b && b->Click();
  }
  // The first visit's daily calendar and profile panel cover the garage until the player closes
  // them.
  static void CloseDailyReward() {
    GameObject* daily = GameObject::Find("DailyReward");
    ASSERT_TRUE(daily);
    ASSERT_TRUE(Tap(daily->transform()->Find("ProfilePanel/CloseBtn")->gameObject));
    ASSERT_TRUE(Tap(daily->transform()->Find("Calendar/CloseBtn")->gameObject));
  }
  // A first launch into the garage's car screen: the language, the promotion and the calendar
  // answered as a player would, then PLAY from the menu.
  void EnterGarage() {
    ASSERT_TRUE(runner->LoadScene("Garage"));
    Seconds(0.2);
    ASSERT_TRUE(Tap(GameObject::Find("EnglishBtn")));
    if (GameObject* promo = GameObject::Find("CrossPromoPopup")) promo->SetActive(false);
    CloseDailyReward();
    GameObject* menu = GameObject::Find("MainMenu");
    ASSERT_TRUE(menu);
    ASSERT_TRUE(Tap(menu->transform()->Find("PlayBtn")->gameObject));
    Seconds(1.5);
  }
};

TEST_F(CameraAndEffectsWindowTest, the_glowing_sign_brightens_and_dims_over_a_second) {
  ASSERT_TRUE(runner->LoadScene("TestTrack"));
  Seconds(1);  // the car has settled on its wheels and the camera behind it
  GameObject* board = GameObject::Find("Board");
  ASSERT_TRUE(board);
  const Vector3 centre = board->GetComponent<Renderer>()->bounds().center;
  float lo = 1e9f, hi = -1e9f, skyLo = 1e9f, skyHi = -1e9f;
  for (int i = 0; i < 12; ++i) {  // 1.2 s: at least one full rise or fall of the pulse
    const Shot s = Take();
    int x = 0, y = 0;
    ToPixel(centre, x, y, s);
    ASSERT_TRUE(x > 3 && x < s.w - 3 && y > 3 && y < s.h - 3) << "the sign is in view";
    const float red = s.Mean(x, y, 2, 0);
    lo = std::min(lo, red);
    hi = std::max(hi, red);
    const float sky = s.Mean(s.w / 10, s.h / 12, 4, 2);  // a patch of sky, far from the sign
    skyLo = std::min(skyLo, sky);
    skyHi = std::max(skyHi, sky);
    Seconds(0.1);
  }
  EXPECT_GT(hi - lo, 60.0f) << "the sign's red from " << lo << " to " << hi;
  EXPECT_LT(skyHi - skyLo, 6.0f) << "only the sign pulses";
}

TEST_F(CameraAndEffectsWindowTest, the_showcase_camera_shows_the_car_from_elsewhere_after_roaming) {
  EnterGarage();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Tap(GameObject::Find("ShowcaseBtn")));
  Seconds(1.5);  // the first visit's burst of gold is over
  GameObject* cam = GameObject::Find("Cam");
  ASSERT_TRUE(cam);
  const Vector3 before = cam->transform()->position();
  const Shot first = Take();
  Seconds(6);
  const Vector3 after = cam->transform()->position();
  const Shot later = Take();
  EXPECT_GT(Magnitude(after - before), 4.0f) << "the camera walked round the turntable";
  EXPECT_GT(ChangedShare(first, later), 0.2f);
  // The car stays in the middle of the picture from both places.
  EXPECT_GT(first.Share(CarRed), 0.02f);
  EXPECT_GT(later.Share(CarRed), 0.02f);
  const Vector3 toCar = Normalized(Vector3(0, 0.9f, 0) - after);
  EXPECT_GT(glm::dot(cam->transform()->forward(), toCar), std::cos(glm::radians(15.0f)));
}

TEST_F(CameraAndEffectsWindowTest,
       the_garage_mirror_keeps_its_picture_between_five_refreshes_a_second) {
  EnterGarage();
  if (HasFatalFailure()) return;
  GameObject* mirror = GameObject::Find("Mirror");
  auto* limiter = GameObject::Find("MirrorCam")->GetComponent<ReflectionCamLimiter>();
  ASSERT_TRUE(mirror && limiter);
  const int before = limiter->renders;
  int framesWithCar = 0, framesDrawn = 0;
  for (int i = 0; i < 120; ++i) {
    const int had = limiter->renders;
    Seconds(1.0 / 60);
    if (limiter->renders != had) ++framesDrawn;
    const Shot s = Take();
    int x = 0, y = 0;
    ToPixel(mirror->transform()->position(), x, y, s);
    // The red car, small in the middle of the mirror.
    int red = 0;
    for (int dy = -12; dy <= 12; ++dy)
      for (int dx = -20; dx <= 20; ++dx) {
        const int px = std::clamp(x + dx, 0, s.w - 1), py = std::clamp(y + dy, 0, s.h - 1);
        const uint8_t* c = s.At(px, py);
        if (CarRed(c[0], c[1], c[2])) ++red;
      }
    if (red > 3) ++framesWithCar;
  }
  EXPECT_NEAR(limiter->renders - before, 10, 1) << "five a second for two seconds";
  EXPECT_EQ(framesDrawn, limiter->renders - before) << "at most one picture a frame";
  EXPECT_EQ(framesWithCar, 120) << "the car stays in the mirror between refreshes";
}

// The body-kit screen's orbit camera turns with a mouse drag across the screen, as a finger's
// would on a phone.
TEST_F(CameraAndEffectsWindowTest, a_drag_on_the_body_kit_screen_turns_the_orbit_camera) {
  EnterGarage();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Tap(GameObject::Find("BodyKitBtn")));
  Seconds(0.5);
  GameObject* orbit = GameObject::Find("OrbitCam");
  ASSERT_TRUE(orbit);
  auto* cam = orbit->GetComponent<CustomCamera>();
  auto* area = GameObject::Find("DragArea")->GetComponent<UIDrag>();
  ASSERT_TRUE(cam && area);
  const float yaw0 = cam->orbitX;
  const Vector3 from = orbit->transform()->position();
  const Shot before = Take();

  const Uint32 window = SDL_GetWindowID(view->window().sdl());
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button = {SDL_MOUSEBUTTONDOWN, 0, window, 0, SDL_BUTTON_LEFT, SDL_PRESSED, 1, 0, 200, 180};
  SDL_PushEvent(&e);
  Seconds(1.0 / 60);
  for (int x = 220; x <= 440; x += 20) {  // 240 pixels to the right over 12 frames
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion = {SDL_MOUSEMOTION, 0, window, 0, SDL_BUTTON_LMASK, x, 180, 20, 0};
    SDL_PushEvent(&m);
    Seconds(1.0 / 60);
  }
  EXPECT_TRUE(area->isPressing);
  e.type = SDL_MOUSEBUTTONUP;
  e.button.type = SDL_MOUSEBUTTONUP;
  e.button.state = SDL_RELEASED;
  e.button.x = 440;
  SDL_PushEvent(&e);
  Seconds(2.0 / 60);
  EXPECT_FALSE(area->isPressing);
  // The drag's x delta times 250 / 1000 degrees, in screen pixels of the game's own size.
  EXPECT_GT(cam->orbitX - yaw0, 20.0f);
  EXPECT_GT(Magnitude(orbit->transform()->position() - from), 1.0f);
  EXPECT_GT(ChangedShare(before, Take()), 0.1f);
}

}  // namespace
}  // namespace tv::test
