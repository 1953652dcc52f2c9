// The canvases, the text, the sound and the developer overlay in a real window under Xvfb.
#include <SDL.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <hb-ft.h>
#include <hb.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "app/HeadlessRunner.h"
#include "app/overlay/DevOverlay.h"
#include "app/window/GameView.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Debug.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/gameplay/MusicPlayers.h"
#include "game/profile/PlayerInventory.h"
#include "platform/character/ThirdPersonCharacter.h"
#include "platform/vehicle/CarController.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/testkit/TestWorld.h"
#include "tests/testkit/XvfbDisplay.h"

namespace tv::test {
namespace {

struct Shot {
  int w = 0, h = 0;
  std::vector<uint8_t> px;  // RGB rows from the top
  float Luma(int x, int y) const {
    const uint8_t* p = &px[static_cast<size_t>((y * w + x) * 3)];
    return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
  }
  // Share of pixels of a box (rows from the top) with a sharp step to the next one.
  float Detail(int x0, int y0, int x1, int y1) const {
    int edges = 0, n = 0;
    for (int y = y0; y < y1 - 1; ++y)
      for (int x = x0; x < x1 - 1; ++x, ++n)
        if (std::abs(Luma(x, y) - Luma(x + 1, y)) + std::abs(Luma(x, y) - Luma(x, y + 1)) > 12)
          ++edges;
    return n ? static_cast<float>(edges) / n : 0;
  }
  int Changed(const Shot& o, int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (std::abs(Luma(x, y) - o.Luma(x, y)) > 20) ++n;
    return n;
  }
};

class UiWindowTest : public WindowFixture {
 protected:
  UiWindowTest() : WindowFixture(true) {}
  Shot Picture() { return Grab<Shot>(); }
  void Career() {
    PlayerPrefs::SetInt("Mode", 1);
    PlayerPrefs::SetInt("levelNo", 0);
    ASSERT_TRUE(runner->LoadScene("MainGameScene"));
    Seconds(3);  // past the start-of-level sweep, when the HUD takes touches
  }
  // The on-screen box of a UI object, rows from the top.
  bool BoxOf(const std::string& name, int& x0, int& y0, int& x1, int& y1) {
    for (const UiItem& it : view->ui().layout().items())
      if (it.go->name() == name && it.go->activeInHierarchy()) {
        const int h = view->window().drawableHeight();
        x0 = static_cast<int>(it.box.x0);
        x1 = static_cast<int>(it.box.x1);
        y0 = h - static_cast<int>(it.box.y1);
        y1 = h - static_cast<int>(it.box.y0);
        return true;
      }
    return false;
  }
  void Mouse(int x, int y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    e.button.windowID = SDL_GetWindowID(view->window().sdl());
    SDL_PushEvent(&e);
  }
};

TEST_F(UiWindowTest, the_career_hud_carries_detail_and_a_cash_change_redraws_it) {
  Career();
  GameObject* cash = GameObject::Find("Cash");
  ASSERT_NE(cash, nullptr);
  ASSERT_TRUE(cash->activeInHierarchy());
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  ASSERT_TRUE(BoxOf("Cash", x0, y0, x1, y1));
  EXPECT_GT(x1, 560);  // top right, as anchored
  EXPECT_LT(y0, 60);
  const Shot before = Picture();
  if (const char* keep = std::getenv("TV_KEEP_SHOTS")) {
    std::string why;
    view->Screenshot(std::string(keep) + "/career_hud.png", why);
  }
  EXPECT_GT(before.Detail(x0, y0, x1, y1), 0.02f);
  // The HUD strip across the top shows the score, the cash and the buttons.
  EXPECT_GT(before.Detail(0, 0, before.w, 120), 0.01f);

  ASSERT_NE(PlayerInventory::Instance.get(), nullptr);
  PlayerInventory::Instance->UpdateCash(12345);
  Seconds(0.1);
  const Shot after = Picture();
  EXPECT_GT(after.Changed(before, x0, y0, x1, y1), 40);
  EXPECT_GT(view->ui().stats().texts, 2);
}

TEST_F(UiWindowTest, a_click_on_the_pause_button_opens_the_pause_menu) {
  Career();
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  ASSERT_TRUE(BoxOf("PauseButton", x0, y0, x1, y1));
  const int cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  EXPECT_FALSE(BoxOf("Resume", x0, y0, x1, y1));
  Mouse(cx, cy, true);
  Seconds(0.1);
  Mouse(cx, cy, false);
  Seconds(0.1);
  EXPECT_TRUE(BoxOf("Resume", x0, y0, x1, y1)) << "the pause menu did not open";
}

TEST_F(UiWindowTest, holding_the_mouse_on_the_gas_pedal_drives_the_car_and_letting_go_stops_it) {
  Career();
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  ASSERT_TRUE(BoxOf("Gas", x0, y0, x1, y1));
  ASSERT_LE(x1, view->window().drawableWidth());  // on screen, under a finger
  ASSERT_LE(y1, view->window().drawableHeight());
  CarController* car = CarController::ActivePlayerVehicle();
  ASSERT_NE(car, nullptr);
  const int cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  Mouse(cx, cy, true);
  Seconds(2);
  EXPECT_GT(car->gasInput, 0.9f);
  EXPECT_GT(car->speed(), 15.0f);
  Mouse(cx, cy, false);
  Seconds(1);
  EXPECT_LT(car->gasInput, 0.05f);
}

TEST_F(UiWindowTest, dragging_the_mouse_up_on_the_walking_stick_walks_the_character_on) {
  PlayerPrefs::SetInt("Mode", 2);
  PlayerPrefs::SetInt("timing", 0);
  ASSERT_TRUE(runner->LoadScene("OpenWorldNew"));
  Seconds(4);  // the start-up switch to walking is over
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  ASSERT_TRUE(BoxOf("WalkJoystick", x0, y0, x1, y1));
  ASSERT_GE(x0, 0);
  ASSERT_LE(y1, view->window().drawableHeight());
  auto* walker = FindObjectOfType<ThirdPersonCharacter>();
  ASSERT_NE(walker, nullptr);
  const float z0 = walker->transform->position().z;
  const int cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  Mouse(cx, cy, true);
  Seconds(0.05);
  SDL_Event m{};
  m.type = SDL_MOUSEMOTION;
  m.motion.x = cx;
  m.motion.y = cy - (y1 - y0) / 4;  // up the screen
  m.motion.state = SDL_BUTTON_LMASK;
  m.motion.windowID = SDL_GetWindowID(view->window().sdl());
  SDL_PushEvent(&m);
  Seconds(1);
  EXPECT_GT(walker->moveInput().z, 0.3f);  // away from the camera behind it
  EXPECT_GT(walker->transform->position().z, z0 + 0.3f);
  Mouse(cx, m.motion.y, false);
  Seconds(1);
  EXPECT_EQ(walker->moveInput(), Vector3(0));
}

TEST_F(UiWindowTest, a_finger_on_the_3d_view_presses_nothing_and_a_slider_follows_a_drag) {
  ASSERT_TRUE(runner->LoadScene("TestTrack"));
  // A small canvas with a slider, built as a scene file would.
  GameObject* canvasGo = GameObject::Create("TestCanvas");
  canvasGo->AddComponent<RectTransform>();
  canvasGo->AddComponent<Canvas>();
  GameObject* sg = GameObject::Create("Volume", canvasGo->transform());
  auto* rt = sg->AddComponent<RectTransform>();
  rt->SetSizeDelta({200, 30});
  rt->SetAnchoredPosition({0, 0});
  sg->AddComponent<Image>()->color = Color{0.2f, 0.2f, 0.2f, 1};
  auto* slider = sg->AddComponent<Slider>();
  slider->SetValue(0.0f);
  Seconds(0.1);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  ASSERT_TRUE(BoxOf("Volume", x0, y0, x1, y1));
  EXPECT_NEAR(x1 - x0, 100, 2);  // 200 units on a 360-pixel-high window (720 units)
  const int cy = (y0 + y1) / 2, mid = (x0 + x1) / 2;
  // Press at the slider's left end, drag half its length to the right.
  Mouse(x0, cy, true);
  Seconds(0.05);
  SDL_Event m{};
  m.type = SDL_MOUSEMOTION;
  m.motion.x = mid;
  m.motion.y = cy;
  m.motion.state = SDL_BUTTON_LMASK;
  m.motion.windowID = SDL_GetWindowID(view->window().sdl());
  SDL_PushEvent(&m);
  Seconds(0.05);
  Mouse(mid, cy, false);
  Seconds(0.05);
  EXPECT_NEAR(slider->value(), 0.5f, 0.08f);
  // The handle is drawn where the value is: light at the middle, the dark track near the end.
  const Shot p = Picture();
  EXPECT_GT(p.Luma(mid, cy), 180.0f);
  EXPECT_LT(p.Luma(x1 - 8, cy), 120.0f);

  // A finger on the 3D view, away from the canvas, presses nothing.
  Mouse(20, 20, true);
  Seconds(0.05);
  EXPECT_EQ(view->ui().layout().HitTest({20, 340}), nullptr);
  Mouse(20, 20, false);
  Seconds(0.05);
  EXPECT_NEAR(slider->value(), 0.5f, 0.08f);
}

TEST_F(UiWindowTest, filled_images_show_their_share_and_named_sprites_are_never_blank) {
  ASSERT_TRUE(runner->LoadScene("TestTrack"));
  GameObject* canvasGo = GameObject::Create("TestCanvas");
  canvasGo->AddComponent<RectTransform>();
  canvasGo->AddComponent<Canvas>()->sortingOrder = 100;
  const auto image = [&](const char* name, Vector2 at) {
    GameObject* go = GameObject::Create(name, canvasGo->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetSizeDelta({200, 200});
    rt->SetAnchoredPosition(at);
    auto* img = go->AddComponent<Image>();
    img->color = Color{1, 0, 0, 1};
    return img;
  };
  struct Case {
    Image::FillMethod method;
    int origin;
    float amount;
    Vector2 filled, empty;  // offsets from the middle, in pixels (screen y up)
  };
  const Case cases[] = {
      {Image::FillMethod::Horizontal, 0, 0.5f, {-25, 0}, {25, 0}},
      {Image::FillMethod::Horizontal, 1, 0.5f, {25, 0}, {-25, 0}},
      {Image::FillMethod::Vertical, 0, 0.3f, {0, -35}, {0, 10}},
      // Clockwise from the bottom, a quarter is the lower left quadrant.
      {Image::FillMethod::Radial360, 0, 0.25f, {-20, -20}, {20, 20}},
      {Image::FillMethod::Radial360, 0, 0.25f, {-20, -20}, {20, -20}},
  };
  Image* img = image("Fill", {0, 0});
  img->type = Image::Type::Filled;
  for (const Case& c : cases) {
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->SetFillAmount(c.amount);
    Seconds(0.05);
    const Shot p = Picture();
    const auto red = [&](Vector2 at) {
      const int x = 320 + static_cast<int>(at.x), y = 180 - static_cast<int>(at.y);
      const uint8_t* px = &p.px[static_cast<size_t>((y * p.w + x) * 3)];
      return px[0] > 200 && px[1] < 60 && px[2] < 60;
    };
    EXPECT_TRUE(red(c.filled)) << static_cast<int>(c.method) << " origin " << c.origin;
    EXPECT_FALSE(red(c.empty)) << static_cast<int>(c.method) << " origin " << c.origin;
  }
  img->gameObject->SetActive(false);

  // Two sprites by name, untinted: coloured placeholders, not white, not alike.
  Image* a = image("A", {-200, 0});
  Image* b = image("B", {200, 0});
  a->color = b->color = Color::white();
  a->sprite = "UI/PlayButton";
  b->sprite = "UI/GarageIcon";
  Seconds(0.05);
  const Shot p = Picture();
  const uint8_t* pa = &p.px[static_cast<size_t>((150 * p.w + 230) * 3)];
  const uint8_t* pb = &p.px[static_cast<size_t>((150 * p.w + 430) * 3)];
  EXPECT_FALSE(pa[0] > 240 && pa[1] > 240 && pa[2] > 240);
  EXPECT_GT(std::abs(pa[0] - pb[0]) + std::abs(pa[1] - pb[1]) + std::abs(pa[2] - pb[2]), 40);
}

// The string shaped by HarfBuzz straight from the font file, as a reference.
struct Shaped {
  float width = 0;
  float spaceCentre = -1;  // pen position of the space's middle, from the left
};
Shaped ShapeDirectly(const std::string& font, int px, const std::string& text, bool rtl,
                     size_t spaceByte) {
  Shaped out;
  FT_Library lib;
  FT_Init_FreeType(&lib);
  FT_Face face;
  if (FT_New_Face(lib, font.c_str(), 0, &face) != 0) return out;
  FT_Set_Char_Size(face, 0, px * 64, 0, 0);
  hb_font_t* hf = hb_ft_font_create_referenced(face);
  hb_buffer_t* buf = hb_buffer_create();
  hb_buffer_add_utf8(buf, text.c_str(), static_cast<int>(text.size()), 0, -1);
  hb_buffer_set_direction(buf, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_buffer_set_script(buf, rtl ? HB_SCRIPT_ARABIC : HB_SCRIPT_LATIN);
  hb_buffer_set_language(buf, hb_language_from_string(rtl ? "ar" : "en", -1));
  hb_shape(hf, buf, nullptr, 0);
  unsigned n = 0;
  hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
  hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
  float x = 0;
  for (unsigned i = 0; i < n; ++i) {
    const float adv = pos[i].x_advance / 64.0f;
    if (info[i].cluster == spaceByte) out.spaceCentre = x + adv / 2;
    x += adv;
  }
  out.width = x;
  hb_buffer_destroy(buf);
  hb_font_destroy(hf);
  FT_Done_FreeType(lib);
  return out;
}

TEST_F(UiWindowTest, arabic_text_is_joined_and_laid_out_right_to_left_as_harfbuzz_shapes_it) {
  TextRenderer& tr = view->ui().text();
  // A short first word and a long second one: right to left, the gap sits right of the middle.
  const std::string word1 = "\xd9\x8a\xd8\xaf";  // يد
  const std::string word2 =
      "\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7\xd8\xa8\xd9\x83\xd9\x85";  // مرحبابكم
  const std::string text = word1 + " " + word2;
  const int px = 40;
  const TextRenderer::Bitmap& bm = tr.Render(text, px, false);
  ASSERT_GT(bm.width, 0);
  EXPECT_TRUE(bm.rightToLeft);
  const std::string font = tr.FontFileFor(text, false);
  EXPECT_NE(font.find("Arabic"), std::string::npos) << font;

  const Shaped joined = ShapeDirectly(font, px, text, true, word1.size());
  ASSERT_GT(joined.width, 0);
  // Each letter on its own (its isolated form), side by side: what unshaped text would be.
  float isolated = 0;
  for (size_t i = 0; i < text.size();) {
    const size_t len = (static_cast<unsigned char>(text[i]) < 0x80) ? 1 : 2;
    isolated += ShapeDirectly(font, px, text.substr(i, len), true, 99).width;
    i += len;
  }
  EXPECT_NEAR(bm.width, joined.width, 3.0f);
  EXPECT_GT(std::abs(isolated - joined.width), 8.0f) << "the font does not tell joined apart";

  // The gap between the words, in the picture and in HarfBuzz's layout.
  std::vector<int> ink(static_cast<size_t>(bm.width), 0);
  for (int y = 0; y < bm.height; ++y)
    for (int x = 0; x < bm.width; ++x)
      if (bm.alpha[static_cast<size_t>(y) * bm.width + x] > 60) ++ink[static_cast<size_t>(x)];
  int first = 0, last = bm.width - 1;
  while (first < bm.width && !ink[static_cast<size_t>(first)]) ++first;
  while (last > 0 && !ink[static_cast<size_t>(last)]) --last;
  int bestStart = -1, bestLen = 0;
  for (int x = first, run = 0; x <= last; ++x) {
    run = ink[static_cast<size_t>(x)] ? 0 : run + 1;
    if (run > bestLen) bestLen = run, bestStart = x - run + 1;
  }
  ASSERT_GT(bestLen, 2) << "no gap between the words";
  const float gap = bestStart + bestLen / 2.0f;
  EXPECT_NEAR(gap, joined.spaceCentre, 4.0f);
  EXPECT_GT(gap, bm.width / 2.0f);  // the first word is on the right

  // Latin stays left to right in DejaVu.
  EXPECT_FALSE(tr.Render("Garage", 20, false).rightToLeft);
  EXPECT_NE(tr.FontFileFor("Garage", false).find("DejaVu"), std::string::npos);
  // Drawn again, a text comes from the cache.
  const long renders = tr.renders();
  tr.Render(text, px, false);
  EXPECT_EQ(tr.renders(), renders);
}

TEST_F(UiWindowTest, the_overlay_key_shows_the_overlay_and_a_field_edit_reaches_the_object) {
  ASSERT_TRUE(runner->LoadScene("TestTrack"));
  Seconds(0.1);
  const Shot plain = Picture();
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = SDLK_F3;
  e.key.windowID = SDL_GetWindowID(view->window().sdl());
  SDL_PushEvent(&e);
  Seconds(0.2);
  ASSERT_TRUE(view->overlay().shown());
  const Shot shown = Picture();
  if (const char* keep = std::getenv("TV_KEEP_SHOTS")) {
    std::string why;
    view->Screenshot(std::string(keep) + "/overlay.png", why);
  }
  // The frame-time window in the upper left.
  EXPECT_GT(shown.Changed(plain, 8, 8, 360, 190), 5000);
  EXPECT_GT(view->timer().render(), 0.0);

  CarController* car = CarController::ActivePlayerVehicle();
  ASSERT_NE(car, nullptr);
  GameObject* go = car->gameObject;
  EXPECT_TRUE(DevOverlay::SetField(go, "CarController", "canControl", "false"));
  EXPECT_FALSE(car->canControl);
  EXPECT_FALSE(DevOverlay::SetField(go, "CarController", "noSuchField", "1"));
  EXPECT_FALSE(DevOverlay::SetField(go, "NoSuchComponent", "canControl", "1"));
}

// Reads the disk driver's raw output (signed 16-bit stereo) from byte `from` on.
double Loudness(const std::string& file, size_t from, size_t& size) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size = all.size();
  double sum = 0;
  size_t n = 0;
  for (size_t i = from & ~size_t{3}; i + 1 < all.size(); i += 2, ++n) {
    int16_t s;
    std::memcpy(&s, &all[i], 2);
    sum += static_cast<double>(s) * s;
  }
  return n ? std::sqrt(sum / n) : 0;
}

TEST_F(UiWindowTest, the_sound_is_heard_while_driving_and_silent_while_audio_is_paused) {
  // A second window with SDL's disk audio driver writing the mix to a file in real time.
  CloseWindow();
  const std::string file = (dir.path() / "audio.raw").string();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  OpenWindow();
  ASSERT_TRUE(view->audio().open());
  ASSERT_TRUE(runner->LoadScene("TestTrack"));
  const auto realSeconds = [&](double s) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(s);
    while (std::chrono::steady_clock::now() < end) runner->Frame();
  };
  // The music player ignores the listener's pause (its scene says so) and gameplay mutes it; the
  // lab track does not, so it is muted here as a level would: what is heard is the car.
  ASSERT_NE(MusicPlayers::instance.get(), nullptr);
  ASSERT_NE(MusicPlayers::instance->source.get(), nullptr);
  MusicPlayers::instance->source->mute = true;
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = SDLK_w;
  e.key.windowID = SDL_GetWindowID(view->window().sdl());
  SDL_PushEvent(&e);
  realSeconds(1.0);
  size_t size = 0;
  Loudness(file, 0, size);
  const size_t driving = size;
  realSeconds(0.6);
  EXPECT_GT(Loudness(file, driving, size), 300.0) << "silent while driving";
  EXPECT_GT(view->audio().voices(), 0);

  AudioListener::SetPause(true);
  realSeconds(0.3);  // what the device had queued plays out
  Loudness(file, 0, size);
  const size_t paused = size;
  realSeconds(0.6);
  EXPECT_GT(size, 0u);
  size_t end = 0;
  EXPECT_LT(Loudness(file, paused, end), 1.0) << "sound while audio is paused";
  EXPECT_GT(end, paused + 20000) << "the device stopped writing";
  AudioListener::SetPause(false);
  unsetenv("SDL_DISKAUDIOFILE");
}

}  // namespace
}  // namespace tv::test
