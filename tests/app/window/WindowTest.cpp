// The game in a real window under a private Xvfb with Mesa's software GL: pictures, keys, pause.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/GameCommandLine.h"
#include "app/HeadlessRunner.h"
#include "app/window/GameView.h"
#include "content/Game.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/io/DataFolder.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "platform/packages/PostProcessing.h"
#include "platform/vehicle/CarController.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/testkit/TestWorld.h"
#include "tests/testkit/XvfbDisplay.h"

namespace tv::test {
namespace {

// Points at the hiding test's local vector while that test records; null otherwise, and then the
// probe drops its calls.
std::vector<bool>* g_pauses = nullptr;

// Keeps the pause calls in the order they arrive, so a test can check the whole sequence and not
// just the last state.
class PauseProbe : public MonoBehaviour {
  TV_CLASS(PauseProbe, MonoBehaviour)
 public:
  static void Reflect(Reflector<PauseProbe>&) {}
  void OnApplicationPause(bool paused) override {
    if (g_pauses) g_pauses->push_back(paused);
  }
};

// An RGB picture, rows from the top.
struct Picture {
  // Grab fills both sizes along with the pixels. px holds three bytes a pixel with no padding
  // between rows: 640x360 gives 691200 bytes.
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  // Points at the pixel's red byte, with green and blue after it. x and y must lie inside the
  // picture. At width 640, pixel (320, 10) starts at byte (10 * 640 + 320) * 3 = 20160.
  const uint8_t* At(int x, int y) const { return &px[static_cast<size_t>((y * w + x) * 3)]; }
  // The weights add up to 1, so the result stays on the 0 to 255 scale of the bytes and a grey of
  // 100 gives 100.
  float Luma(int x, int y) const {
    const uint8_t* p = At(x, y);
    return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
  }
  // Share of pixels of a region where the picture changes sharply to the next pixel.
  float Detail(int x0, int y0, int x1, int y1) const {
    // Each pixel is compared with its right and lower neighbours, so both loops stop one short of
    // the region's end; that also keeps a whole-picture region inside px. Steps of 7 and 6 add up
    // to 13 and count as an edge; 6 and 6 do not.
    int edges = 0, n = 0;
    for (int y = y0; y < y1 - 1; ++y)
      for (int x = x0; x < x1 - 1; ++x, ++n)
        if (std::abs(Luma(x, y) - Luma(x + 1, y)) + std::abs(Luma(x, y) - Luma(x, y + 1)) > 12)
          ++edges;
    // A region less than two pixels wide or high has nothing to compare and gives 0 instead of a
    // division by zero.
    return n ? static_cast<float>(edges) / n : 0;
  }
  // The standard deviation of the brightness, from one pass: the mean of the squares less the
  // square of the mean. Half the pixels at 0 and half at 100 give 5000 - 2500 = 2500, so 50; a
  // picture of one colour gives 0.
  float Spread() const {
    double sum = 0, sq = 0;
    const int n = w * h;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const float l = Luma(x, y);
        sum += l;
        sq += l * l;
      }
    const double mean = sum / n;
    // Rounding can push the variance of an even picture just below zero, and the square root would
    // then be NaN; hence the floor at 0.
    return static_cast<float>(std::sqrt(std::max(0.0, sq / n - mean * mean)));
  }
  // x1 and y1 are exclusive, and the region must hold at least one pixel because the sum is
  // divided by its area.
  float MeanLuma(int x0, int y0, int x1, int y1) const {
    double s = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) s += Luma(x, y);
    return static_cast<float>(s / ((x1 - x0) * (y1 - y0)));
  }
  // The test f gets a pointer to the pixel's red, green and blue bytes and answers whether the
  // pixel counts.
  template <class F>
  int Count(F&& f) const {
    int n = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (f(At(x, y))) ++n;
    return n;
  }
};

// Both pictures must have the same size, since a's length drives the index into b. The differences
// of the three channels are added: 10 in each makes 30 and is still taken as unchanged, 31 counts.
float ChangedShare(const Picture& a, const Picture& b) {
  int changed = 0;
  for (size_t i = 0; i + 2 < a.px.size(); i += 3) {
    const int d = std::abs(a.px[i] - b.px[i]) + std::abs(a.px[i + 1] - b.px[i + 1]) +
                  std::abs(a.px[i + 2] - b.px[i + 2]);
    if (d > 30) ++changed;
  }
  return static_cast<float>(changed) / static_cast<float>(a.w * a.h);
}

// Only answers whether there is a display. The skip itself has to stand in each test's body,
// because GTEST_SKIP returns from just the function it is written in.
bool DisplayOrSkip() { return XvfbDisplay::Get().available(); }

class WindowTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    // A skip or failed assertion in the base SetUp only leaves that function, and control comes
    // back here. Without this check the next line would use a runner that was never made.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(runner->LoadScene("TestTrack"));
  }
  void TearDown() override {
    WindowFixture::TearDown();
    g_pauses = nullptr;
    Debug::OpenLogFile({});
  }
  // Runs no frame of its own, so a change to the world needs a Seconds or Frame call before it can
  // show up here.
  Picture Shot() { return Grab<Picture>(); }
  // Only queues the event; the game hears of it in a later frame. The key counts as held until a
  // second call with `down` false, which is how the tests hold the gas.
  void Key(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = k;
    e.key.windowID = SDL_GetWindowID(view->window().sdl());
    SDL_PushEvent(&e);
  }
  // Looked up anew on each call, so no pointer is kept across a scene load.
  CarController* Car() { return CarController::ActivePlayerVehicle(); }
};

TEST_F(WindowTest, the_driving_ground_shows_sky_ground_and_the_red_car_in_detail) {
  Seconds(1);
  const Picture p = Shot();
  ASSERT_EQ(p.w, 640);
  ASSERT_EQ(p.h, 360);
  EXPECT_GT(p.Spread(), 20.0f);  // not blank
  EXPECT_GT(p.Detail(0, 0, p.w, p.h), 0.01f);
  // Sky above, blue; the car in the middle, red.
  const uint8_t* sky = p.At(p.w / 2, 10);
  // Blue must beat red by more than 40, so a grey or white sky would not pass.
  EXPECT_GT(sky[2], sky[0] + 40);
  // Red has to be bright and more than twice each other channel: (120, 50, 40) counts, a grey of
  // (120, 120, 120) does not.
  const int red =
      p.Count([](const uint8_t* c) { return c[0] > 90 && c[0] > 2 * c[1] && c[0] > 2 * c[2]; });
  // One percent of the picture, 2304 pixels at 640x360.
  EXPECT_GT(red, p.w * p.h / 100);
  EXPECT_GT(view->renderer().stats().drawCalls, 10);

  const auto file = dir.path() / "shot.png";
  std::string why;
  // No frame runs between Shot and this call, so both should hold the same picture.
  ASSERT_TRUE(view->Screenshot(file, why)) << why;
  int w = 0, h = 0, n = 0;
  // Asking for 3 channels gives the same byte layout as px, whatever the file holds. PNG loses
  // nothing, so the comparison below can be exact.
  stbi_uc* data = stbi_load(file.c_str(), &w, &h, &n, 3);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 360);
  EXPECT_EQ(0, std::memcmp(data, p.px.data(), p.px.size()));
  stbi_image_free(data);
}

TEST_F(WindowTest, every_scene_of_the_build_list_draws_without_errors) {
  for (const std::string& scene : GameSceneNames()) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(runner->LoadScene(scene));
    // Read after the load, so only the frames of the next line count: 0.1 s at 60 frames a second
    // is 6, each drawn once.
    const long before = view->renderer().stats().frames;
    Seconds(0.1);
    EXPECT_EQ(view->renderer().stats().frames, before + 6);
    EXPECT_EQ(view->renderer().stats().glErrors, 0);
  }
}

TEST_F(WindowTest, a_career_level_shows_the_chosen_car_on_its_road) {
  // Both values are set before the load, so they are in place when the scene starts.
  PlayerPrefs::SetInt("Mode", 1);  // the career, first level
  PlayerPrefs::SetInt("levelNo", 0);
  ASSERT_TRUE(runner->LoadScene("MainGameScene"));
  Seconds(3);  // past the start-of-level sweep: the car camera's view from behind
  const Picture p = Shot();
  EXPECT_GT(p.Spread(), 20.0f);
  EXPECT_GT(p.Detail(0, 0, p.w, p.h), 0.005f);
  const int red =
      p.Count([](const uint8_t* c) { return c[0] > 90 && c[0] > 2 * c[1] && c[0] > 2 * c[2]; });
  EXPECT_GT(red, p.w * p.h / 100);
}

TEST_F(WindowTest, holding_the_gas_key_speeds_the_car_up_and_the_view_changes) {
  Seconds(0.5);
  ASSERT_NE(Car(), nullptr);
  EXPECT_LT(Car()->speed(), 1.0f);
  const Picture before = Shot();
  Key(SDLK_w, true);
  Seconds(3);
  EXPECT_GT(Car()->speed(), 30.0f);
  const Picture after = Shot();
  // The chase camera follows the car, so it is the ground's grid and the traffic that move.
  EXPECT_GT(ChangedShare(before, after), 0.03f);
  Key(SDLK_w, false);
  Key(SDLK_s, true);
  // Taken before any frame runs with the new keys, so this is the speed at the end of the gas;
  // both key events wait in the queue until the next Seconds.
  const float fast = Car()->speed();
  Seconds(1);
  EXPECT_LT(Car()->speed(), fast - 10);
}

TEST_F(WindowTest, with_a_drive_panel_the_arrow_keys_press_its_buttons) {
  ASSERT_TRUE(runner->LoadScene("DrivingLab"));  // its panel's gas button is bound to W
  Seconds(0.5);
  ASSERT_NE(Car(), nullptr);
  Key(SDLK_UP, true);
  Seconds(2);
  // The test sent the up arrow and no W, so W can read as held only through the panel.
  EXPECT_TRUE(Input::GetKey(KeyCode::W));  // pressed for the panel
  EXPECT_GT(Car()->speed(), 20.0f);
  Key(SDLK_UP, false);
  Seconds(1);  // the button lets go smoothly
  EXPECT_FALSE(Input::GetKey(KeyCode::W));
  EXPECT_LT(Car()->gasInput, 0.05f);
}

TEST_F(WindowTest, hiding_the_window_pauses_the_game_and_showing_it_resumes) {
  std::vector<bool> pauses;
  g_pauses = &pauses;
  GameObject::Create("Probe")->AddComponent<PauseProbe>();
  Seconds(0.1);
  view->window().Hide();
  // Hiding goes through the X server and takes real time, not game time. The loop gives it up to
  // 200 frames with 5 ms waits, about a second or more, and stops at the first pause call.
  for (int i = 0; i < 200 && pauses.empty(); ++i) {
    runner->Frame();
    SDL_Delay(5);
  }
  // Comparing the whole list also catches a pause that is reported twice.
  ASSERT_EQ(pauses, std::vector<bool>{true});
  EXPECT_TRUE(view->window().paused());
  view->window().Show();
  for (int i = 0; i < 200 && pauses.size() < 2; ++i) {
    runner->Frame();
    SDL_Delay(5);
  }
  ASSERT_GE(pauses.size(), 2u);
  EXPECT_EQ(pauses[1], false);
  EXPECT_FALSE(view->window().paused());
  // Back from the home screen an app-open ad may take the screen for a moment (the game is away
  // while it is up); the game comes back once it closes.
  for (int i = 0; i < 300 && pauses.size() % 2 == 1; ++i) {
    runner->Frame();
    SDL_Delay(5);
  }
  EXPECT_EQ(pauses.size() % 2, 0u);
  EXPECT_FALSE(pauses.back());
}

TEST_F(WindowTest, the_post_processing_switch_darkens_the_corners_and_back) {
  // The game's switch is the holder object's active state; the start-up objects bring one.
  GameObject* holder = nullptr;
  for (PostProcessing* pp : FindObjectsOfType<PostProcessing>(true)) holder = pp->gameObject;
  if (!holder) {
    holder = GameObject::Create("PostProcessingHolder");
    holder->AddComponent<PostProcessing>();
  }
  // Other post-processing components are switched off, so the holder alone decides whether the
  // effect runs.
  for (PostProcessing* pp : FindObjectsOfType<PostProcessing>(true))
    if (pp->gameObject != holder) pp->SetEnabled(false);
  holder->SetActive(false);
  Seconds(0.5);
  EXPECT_FALSE(view->renderer().stats().postProcessing);
  const Picture off = Shot();
  holder->SetActive(true);
  Seconds(0.1);
  EXPECT_TRUE(view->renderer().stats().postProcessing);
  const Picture on = Shot();
  const auto corner = [](const Picture& p) { return p.MeanLuma(0, 0, 60, 40); };
  // At least 15 percent darker: a corner of brightness 100 has to fall below 85.
  EXPECT_LT(corner(on), corner(off) * 0.85f);
  holder->SetActive(false);
  Seconds(0.1);
  EXPECT_FALSE(view->renderer().stats().postProcessing);
  EXPECT_NEAR(corner(Shot()), corner(off), 6.0f);
}

TEST_F(WindowTest, a_mesh_renderer_draws_its_material_and_an_unknown_mesh_is_reported_once) {
  // Has to exist before the odd mesh is first drawn, or its report would be missed.
  LogCapture logs;
  const Vector3 car = Car()->transform->position();
  GameObject* sign = GameObject::Create("Sign");
  sign->transform()->SetPosition(car + Vector3(0, 1.5f, 4));
  sign->transform()->SetLocalScale({3, 2, 0.2f});
  sign->AddComponent<MeshFilter>()->mesh = "Cube";
  Material green("Green");
  green.SetColor("_Color", Color(0.1f, 0.8f, 0.15f));
  sign->AddComponent<MeshRenderer>()->SetSharedMaterial(green);
  GameObject* odd = GameObject::Create("Odd");
  odd->AddComponent<MeshFilter>()->mesh = "Spaceship";
  odd->AddComponent<MeshRenderer>();
  // 18 frames, so a report made on every frame would fail the count of one below.
  Seconds(0.3);
  const auto greenPixels = [](const Picture& p) {
    return p.Count(
        [](const uint8_t* c) { return c[1] > 80 && c[1] > c[0] * 1.6 && c[1] > c[2] * 1.6; });
  };
  const Picture p = Shot();
  EXPECT_GT(greenPixels(p), p.w * p.h / 50);
  EXPECT_EQ(logs.Count("\"Spaceship\""), 1);
  // Shared material: a colour change shows on the next frame.
  green.SetColor("_Color", Color(0.8f, 0.1f, 0.1f));
  Seconds(0.05);
  EXPECT_LT(greenPixels(Shot()), p.w * p.h / 500);
}

TEST_F(WindowTest, far_clip_and_layer_cull_distances_decide_what_is_drawn) {
  // A glowing magenta block 60 m ahead of the camera, on layer 8.
  Camera* cam = Camera::main();
  GameObject* block = GameObject::Create("Block");
  block->SetLayer(8);
  block->transform()->SetLocalScale({12, 12, 1});
  block->AddComponent<MeshFilter>()->mesh = "Cube";
  Material m("Glow");
  m.SetColor("_Color", Color(1, 0, 1));
  // The glow keeps the block magenta whatever light falls on it, so the colour test depends only
  // on whether it is drawn.
  m.SetColor("_EmissionColor", Color(1, 0, 1));
  block->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
  const auto magenta = [](const Picture& p) {
    return p.Count([](const uint8_t* c) { return c[0] > 150 && c[2] > 150 && c[1] < 100; });
  };
  struct Case {
    float far, cull8;
    bool seen;
  };
  // The block is 60 m away, so a far plane at 50 or a layer distance of 40 hides it and 100 does
  // not. A layer distance of 0 sets no limit of its own and leaves the far plane to decide.
  for (const Case c :
       {Case{1000, 0, true}, Case{50, 0, false}, Case{1000, 40, false}, Case{1000, 100, true}}) {
    SCOPED_TRACE(testing::Message() << "far " << c.far << ", layer 8 at " << c.cull8);
    cam->farClipPlane = c.far;
    std::array<float, Camera::kLayers> d{};
    d[8] = c.cull8;
    cam->SetLayerCullDistances(d);
    // Lets the camera move first; the block is then placed from its current position, and a single
    // frame is drawn before the picture is taken.
    Seconds(0.05);
    const Transform* t = cam->transform;
    Vector3 ahead = t->forward();
    // Dropping the height keeps the block level ahead even when the camera looks down; normalizing
    // then restores the full 60 m.
    ahead.y = 0;
    block->transform()->SetPosition(t->position() + glm::normalize(ahead) * 60.0f +
                                    Vector3(0, 4, 0));
    Seconds(1.0 / 60);
    if (c.seen)
      EXPECT_GT(magenta(Shot()), 500);
    else
      EXPECT_EQ(magenta(Shot()), 0);
  }
}

TEST_F(WindowTest, particles_and_trails_are_drawn_in_their_colours) {
  Camera* cam = Camera::main();
  const Transform* t = cam->transform;
  const Vector3 ahead = t->position() + t->forward() * 8.0f;
  GameObject* fx = GameObject::Create("Sparks");
  fx->transform()->SetPosition(ahead + t->right() * -2.0f);
  auto* ps = fx->AddComponent<ParticleSystem>();
  ps->main.startColor = Color(0, 1, 1);
  ps->main.startSpeed = 0.5f;
  ps->main.startSize = 1.0f;
  ps->main.startLifetime = 2;
  // 60 a second over the 30 frames below makes about 30 particles, and with a life of 2 s none has
  // died by the check for more than 20.
  ps->emission.rateOverTime = 60;
  GameObject* tr = GameObject::Create("Trail");
  auto* trail = tr->AddComponent<TrailRenderer>();
  trail->startColor = trail->endColor = Color(1, 1, 0);
  trail->startWidth = trail->endWidth = 0.6f;
  // A trail needs movement from frame to frame: the object goes from 1.0 to 3.9 to the right of
  // the centre, away from the sparks on the left.
  for (int i = 0; i < 30; ++i) {
    tr->transform()->SetPosition(ahead + t->right() * (1.0f + i * 0.1f) + t->up() * 0.5f);
    runner->Frame();
  }
  const Picture p = Shot();
  EXPECT_GT(view->renderer().stats().particles, 20);
  EXPECT_GT(p.Count([](const uint8_t* c) { return c[1] > 120 && c[2] > 120 && c[0] < 90; }), 200);
  EXPECT_GT(p.Count([](const uint8_t* c) { return c[0] > 150 && c[1] > 150 && c[2] < 90; }), 200);
}

TEST_F(WindowTest, the_mouse_is_a_finger_and_real_touches_are_fingers_too) {
  const auto push = [&](SDL_Event e) { SDL_PushEvent(&e); };
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.state = SDL_PRESSED;
  down.button.x = 100;
  down.button.y = 60;  // from the top; the engine counts from the bottom
  down.button.windowID = SDL_GetWindowID(view->window().sdl());
  push(down);
  SDL_Event touch{};
  touch.type = SDL_FINGERDOWN;
  touch.tfinger.touchId = 7;
  touch.tfinger.fingerId = 3;
  // SDL gives finger positions as shares of the window, not pixels; on a 640x360 screen this touch
  // lands at (480, 180).
  touch.tfinger.x = 0.75f;
  touch.tfinger.y = 0.5f;
  push(touch);
  Seconds(2.0 / 60);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  // 60 from the top of a 360 high window is 300 from the bottom.
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, Screen::height() - 60));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::GetTouch(1).position, Vector2(0.75f * Screen::width(), 0.5f * Screen::height()));
  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  up.button.state = SDL_RELEASED;
  push(up);
  touch.type = SDL_FINGERUP;
  push(touch);
  Seconds(3.0 / 60);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(WindowTest, the_full_screen_key_fills_the_screen_and_back) {
  ASSERT_EQ(view->window().drawableWidth(), 640);
  Key(SDLK_F11, true);
  for (int i = 0; i < 200 && view->window().drawableWidth() != 1280; ++i) {
    runner->Frame();
    SDL_Delay(5);
  }
  // One more frame, so that Screen and the picture are taken at the new size as well.
  runner->Frame();
  EXPECT_TRUE(view->window().fullscreen());
  EXPECT_EQ(view->window().drawableWidth(), 1280);  // the private X server's screen
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Shot().w, 1280);
  // The key has been down since the first switch; it is let go and pressed afresh to switch back.
  Key(SDLK_F11, false);
  Key(SDLK_F11, true);
  // The X server gives the old size back when it gets to it.
  for (int i = 0; i < 200 && view->window().drawableWidth() != 640; ++i) {
    runner->Frame();
    SDL_Delay(5);
  }
  EXPECT_FALSE(view->window().fullscreen());
  EXPECT_EQ(view->window().drawableWidth(), 640);
}

TEST_F(WindowTest, a_restarted_game_is_still_drawn) {
  Seconds(0.1);
  ASSERT_TRUE(runner->Restart());
  ASSERT_TRUE(runner->LoadScene("TestTrack"));
  const long before = view->renderer().stats().frames;
  Seconds(0.2);
  // 0.2 s is 12 frames. An exact match shows the view is still attached after the restart and
  // draws once per frame.
  EXPECT_EQ(view->renderer().stats().frames, before + 12);
  EXPECT_GT(view->renderer().stats().drawCalls, 5);  // the car at least
}

TEST_F(WindowTest, a_game_controller_plugged_in_while_playing_drives_the_car) {
  Seconds(0.2);
  ASSERT_EQ(view->window().pad().connected, 0);
  const int index = SDL_JoystickAttachVirtual(
      SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  Seconds(0.1);
  ASSERT_EQ(view->window().pad().connected, 1);
  // SDL finds a joystick by instance ID only once it has been opened. The test never opens it, so
  // this relies on the game having done so, and must come after the connected check.
  SDL_Joystick* js = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  ASSERT_NE(js, nullptr);
  SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  Seconds(2);
  EXPECT_GT(Car()->speed(), 20.0f);
  SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
  SDL_JoystickDetachVirtual(index);
  Seconds(0.1);
  EXPECT_EQ(view->window().pad().connected, 0);
  EXPECT_EQ(Car()->gasInput, 0.0f);  // let go once the controller is gone
}

TEST_F(WindowTest, point_and_spot_lights_light_what_is_near_them) {
  Seconds(1.5);  // the car has settled, the camera stands still
  const Picture before = Shot();
  // Pixels that turned green.
  const auto greener = [](const Picture& a, const Picture& b) {
    int n = 0;
    for (size_t i = 0; i + 2 < a.px.size(); i += 3)
      if (b.px[i + 1] > a.px[i + 1] + 25 && b.px[i + 1] > b.px[i] + 20) ++n;
    return n;
  };
  // A green lamp on the ground beside the car: the ground around it turns green.
  const Vector3 car = Car()->transform->position();
  GameObject* lamp = GameObject::Create("Lamp");
  lamp->transform()->SetPosition(car + Vector3(3.5f, 0.5f, 1));
  auto* l = lamp->AddComponent<Light>();
  l->type = LightType::Point;
  l->color = Color(0, 1, 0);
  l->intensity = 3;
  l->range = 6;
  Seconds(0.05);
  const Picture lit = Shot();
  EXPECT_GT(greener(before, lit), 500);
  // As a spot pointing up, the ground below gets nothing.
  l->type = LightType::Spot;
  l->spotAngle = 30;
  // Turns the lamp's forward direction straight up, so its 30 degree cone points away from the
  // ground.
  lamp->transform()->SetRotation(Euler(-90, 0, 0));
  Seconds(0.05);
  EXPECT_LT(greener(before, Shot()), greener(before, lit) / 10);
}

TEST_F(WindowTest, the_screenshot_key_saves_a_picture_into_the_data_folder) {
  Seconds(0.2);
  Key(SDLK_F12, true);
  Seconds(0.1);
  const auto folder = dir.path() / "screenshots";
  // Has to stop the test here, since directory_iterator throws on a missing folder.
  ASSERT_TRUE(std::filesystem::is_directory(folder));
  int pngs = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().extension() == ".png") ++pngs;
  // The key stays down for all 6 frames, so this also checks that one press saves one picture.
  EXPECT_EQ(pngs, 1);
}

struct CliRun {
  int code;
  std::string out;
};

// Runs the game inside the test process, with its text collected in a string. The program name
// goes in first because argv starts with it, and args must not change after that, as argv points
// into its strings.
CliRun Tarvolo(std::vector<std::string> args) {
  args.insert(args.begin(), "tarvolo");
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  std::ostringstream out;
  const int code = RunGameCommandLine(static_cast<int>(argv.size()), argv.data(), out);
  return {code, out.str()};
}

TEST(WindowCommandLine, screenshot_after_seconds_saves_a_png_and_exits) {
  if (!DisplayOrSkip()) GTEST_SKIP() << "no display: " << XvfbDisplay::Get().why();
  // These tests have no fixture, so each one silences the log itself and turns it back on at its
  // end.
  Debug::SetStderr(false);
  TempDir dir;
  const auto file = dir.path() / "track.png";
  const CliRun r =
      Tarvolo({"--scene", "TestTrack", "--screenshot", file.string(), "--after", "0.5", "--width",
               "320", "--height", "200", "--data-dir", (dir.path() / "data").string()});
  EXPECT_EQ(r.code, 0) << r.out;
  int w = 0, h = 0, n = 0;
  // Reads the size from the file's header without decoding the picture.
  ASSERT_TRUE(stbi_info(file.c_str(), &w, &h, &n)) << r.out;
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 200);
  Debug::OpenLogFile({});
  Debug::SetStderr(true);
}

// With a display the demo drives in the window: the 3D view of the course with the red car on
// it, and the second-by-second lines of the drive.
TEST(WindowCommandLine, the_demo_drives_in_the_window_and_its_picture_shows_the_car) {
  if (!DisplayOrSkip()) GTEST_SKIP() << "no display: " << XvfbDisplay::Get().why();
  Debug::SetStderr(false);
  TempDir dir;
  const auto file = dir.path() / "demo.png";
  const CliRun r =
      Tarvolo({"--demo", "--level", "2", "--screenshot", file.string(), "--after", "6", "--width",
               "320", "--height", "200", "--data-dir", (dir.path() / "data").string()});
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("tarvolo: window 320x200"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("no display"), std::string::npos) << r.out;
  // The run lasts 6 s, so the line for the fifth second must be in the output.
  EXPECT_NE(r.out.find("demo:   5.0 s "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("demo: level 2 stopped"), std::string::npos) << r.out;
  int w = 0, h = 0, n = 0;
  stbi_uc* data = stbi_load(file.c_str(), &w, &h, &n, 3);
  ASSERT_NE(data, nullptr) << r.out;
  EXPECT_EQ(w, 320);
  int red = 0, sky = 0;
  for (int i = 0; i < w * h; ++i) {
    const stbi_uc* c = data + 3 * i;
    // A true comparison adds 1. Red follows the same rule as in the window tests; at 320x200 the
    // car needs more than 320 pixels and the sky more than 6400.
    red += c[0] > 90 && c[0] > 2 * c[1] && c[0] > 2 * c[2];
    sky += c[2] > c[0] + 40;
  }
  stbi_image_free(data);
  EXPECT_GT(red, w * h / 200);  // the car, from the chase camera
  EXPECT_GT(sky, w * h / 10);
  Debug::OpenLogFile({});
  Debug::SetStderr(true);
}

TEST(WindowCommandLine, a_script_plays_in_the_window_and_takes_its_screenshots) {
  if (!DisplayOrSkip()) GTEST_SKIP() << "no display: " << XvfbDisplay::Get().why();
  Debug::SetStderr(false);
  TempDir dir;
  const auto script = dir.path() / "look.qa";
  const auto file = dir.path() / "look.png";
  // The stream is a temporary, so the file is written out and closed at the end of this statement,
  // before the game reads it.
  std::ofstream(script) << "scene TestTrack\ndrive gas=1\nwait 1\nexpect field CarController "
                           "speed > 5\nscreenshot "
                        << file.string() << "\n";
  const CliRun r = Tarvolo({"--script", script.string(), "--width", "320", "--height", "200"});
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("PASS 1 expectations"), std::string::npos) << r.out;
  EXPECT_TRUE(std::filesystem::exists(file)) << r.out;
  Debug::SetStderr(true);
}

TEST(WindowCommandLine, closing_the_window_ends_the_game) {
  if (!DisplayOrSkip()) GTEST_SKIP() << "no display: " << XvfbDisplay::Get().why();
  Debug::SetStderr(false);
  TempDir dir;
  // The close button, pressed a moment after the game has started (SDL's queue takes events from
  // any thread).
  std::atomic<bool> done{false};
  std::thread closer([&done] {
    SDL_Delay(1000);
    // Sent every 250 ms instead of once, because an event pushed before the game listens could be
    // lost.
    while (!done) {  // until the game has its window and hears it
      SDL_Event e{};
      e.type = SDL_QUIT;
      SDL_PushEvent(&e);
      SDL_Delay(250);
    }
  });
  const auto start = std::chrono::steady_clock::now();
  // No --after here, so the close event is what has to end the run.
  const CliRun r = Tarvolo({"--scene", "TestTrack", "--width", "320", "--height", "200",
                            "--data-dir", dir.path().string()});
  // Set once the game has returned, then joined: the thread reads `done` by reference and must
  // finish before it goes out of scope. Destroying a thread that was not joined would end the
  // whole process.
  done = true;
  closer.join();
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  Debug::OpenLogFile({});
  Debug::SetStderr(true);
}

}  // namespace
}  // namespace tv::test
