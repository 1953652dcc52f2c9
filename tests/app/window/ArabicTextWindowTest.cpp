// Arabic on screen: a label drawn by the game's canvas, read back from the window, against the
// same words shaped by HarfBuzz and drawn by FreeType straight from the font file.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/window/GameView.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/app/window/WindowFixture.h"

namespace tv::test {
namespace {

// Ink of a picture: true where a pixel is mostly lit, cropped to the lit box.
struct Ink {
  int w = 0, h = 0;
  std::vector<uint8_t> on;
  bool At(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && on[y * w + x]; }
  static Ink Crop(int w, int h, const std::vector<float>& level) {
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (level[static_cast<size_t>(y * w + x)] > 0.5f)
          x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    Ink k;
    if (x1 < 0) return k;
    k.w = x1 - x0 + 1;
    k.h = y1 - y0 + 1;
    k.on.resize(static_cast<size_t>(k.w * k.h));
    for (int y = 0; y < k.h; ++y)
      for (int x = 0; x < k.w; ++x)
        k.on[static_cast<size_t>(y * k.w + x)] =
            level[static_cast<size_t>((y + y0) * w + x + x0)] > 0.5f;
    return k;
  }
};

// Shared ink over all ink of two pictures, at the best small shift of one against the other.
float Overlap(const Ink& a, const Ink& b) {
  float best = 0;
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx) {
      int both = 0, either = 0;
      const int w = std::max(a.w, b.w + dx) + 3, h = std::max(a.h, b.h + dy) + 3;
      for (int y = -3; y < h; ++y)
        for (int x = -3; x < w; ++x) {
          const bool p = a.At(x, y), q = b.At(x - dx, y - dy);
          both += p && q;
          either += p || q;
        }
      if (either) best = std::max(best, static_cast<float>(both) / either);
    }
  return best;
}

// Pieces of text shaped one by one with HarfBuzz and drawn left to right with FreeType.
Ink DrawDirectly(const std::string& font, int px,
                 const std::vector<std::pair<std::string, hb_direction_t>>& pieces) {
  FT_Library lib;
  FT_Init_FreeType(&lib);
  FT_Face face;
  if (FT_New_Face(lib, font.c_str(), 0, &face) != 0) {
    FT_Done_FreeType(lib);
    return {};
  }
  FT_Set_Char_Size(face, 0, px * 64, 0, 0);
  hb_font_t* hf = hb_ft_font_create_referenced(face);
  const int w = px * 40, h = px * 3, baseline = px * 2;
  std::vector<float> level(static_cast<size_t>(w * h), 0.0f);
  float pen = static_cast<float>(px);
  for (const auto& [text, dir] : pieces) {
    hb_buffer_t* buf = hb_buffer_create();
    hb_buffer_add_utf8(buf, text.c_str(), static_cast<int>(text.size()), 0, -1);
    hb_buffer_set_direction(buf, dir);
    hb_buffer_set_script(buf, HB_SCRIPT_ARABIC);
    hb_buffer_set_language(buf, hb_language_from_string("ar", -1));
    hb_shape(hf, buf, nullptr, 0);
    unsigned n = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
    for (unsigned i = 0; i < n; ++i) {
      if (FT_Load_Glyph(face, info[i].codepoint, FT_LOAD_DEFAULT) == 0 &&
          FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& bm = face->glyph->bitmap;
        const int gx =
            static_cast<int>(std::lround(pen + pos[i].x_offset / 64.0f)) + face->glyph->bitmap_left;
        const int gy = baseline - static_cast<int>(std::lround(pos[i].y_offset / 64.0f)) -
                       face->glyph->bitmap_top;
        for (unsigned r = 0; r < bm.rows; ++r)
          for (unsigned c = 0; c < bm.width; ++c) {
            const int x = gx + static_cast<int>(c), y = gy + static_cast<int>(r);
            if (x < 0 || y < 0 || x >= w || y >= h) continue;
            float& l = level[static_cast<size_t>(y * w + x)];
            l = std::max(l, bm.buffer[r * bm.pitch + c] / 255.0f);
          }
      }
      pen += pos[i].x_advance / 64.0f;
    }
    hb_buffer_destroy(buf);
  }
  hb_font_destroy(hf);
  FT_Done_FreeType(lib);
  return Ink::Crop(w, h, level);
}

// The letters of a text (two-byte Arabic or one-byte ASCII), first to last.
std::vector<std::string> Letters(const std::string& s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size();) {
    const size_t len = static_cast<unsigned char>(s[i]) < 0x80 ? 1 : 2;
    out.push_back(s.substr(i, len));
    i += len;
  }
  return out;
}

class ArabicTextWindowTest : public WindowFixture {};

TEST_F(ArabicTextWindowTest, an_arabic_label_on_screen_is_joined_and_right_to_left) {
  ASSERT_TRUE(runner->LoadScene("TestTrack"));
  // White words on a black sheet over everything, in a canvas as a scene file builds one.
  GameObject* canvasGo = GameObject::Create("ArabicCanvas");
  canvasGo->AddComponent<RectTransform>();
  canvasGo->AddComponent<Canvas>()->sortingOrder = 200;
  GameObject* sheet = GameObject::Create("Sheet", canvasGo->transform());
  auto* srt = sheet->AddComponent<RectTransform>();
  srt->SetAnchorMin({0, 0});
  srt->SetAnchorMax({1, 1});
  srt->SetSizeDelta({0, 0});
  sheet->AddComponent<Image>()->color = Color{0, 0, 0, 1};
  GameObject* line = GameObject::Create("ArabicLine", canvasGo->transform());
  auto* lrt = line->AddComponent<RectTransform>();
  lrt->SetSizeDelta({1200, 200});
  // The garage's test-drive button: a short word and a long one.
  const std::string text = "تجربة القيادة";
  auto* label = line->AddComponent<Text>();
  label->text = text;
  label->fontSize = 90;  // 45 pixels on a 360-pixel-high window (720 units)
  label->alignment = TextAnchor::MiddleCenter;
  label->color = Color::white();
  runner->RunFrames(3);

  int w = 0, h = 0;
  const std::vector<uint8_t> rgb = view->renderer().ReadPixels(w, h);
  ASSERT_EQ(rgb.size(), static_cast<size_t>(w * h * 3));
  if (const char* keep = std::getenv("TV_KEEP_SHOTS")) {
    std::string why;
    view->Screenshot(std::string(keep) + "/arabic_label.png", why);
  }
  // Only the label's own box counts (rows from the top).
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (const UiItem& it : view->ui().layout().items())
    if (it.go == line) {
      x0 = static_cast<int>(it.box.x0), x1 = static_cast<int>(it.box.x1);
      y0 = h - static_cast<int>(it.box.y1), y1 = h - static_cast<int>(it.box.y0);
    }
  ASSERT_GT(x1 - x0, 500);
  std::vector<float> luma(static_cast<size_t>(w * h), 0.0f);
  for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
      const uint8_t* p = &rgb[static_cast<size_t>((y * w + x) * 3)];
      luma[static_cast<size_t>(y * w + x)] =
          (0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]) / 255.0f;
    }
  const Ink shown = Ink::Crop(w, h, luma);
  ASSERT_GT(shown.w, 100) << "no text on screen";

  const std::string font = view->ui().text().FontFileFor(text, false);
  const int px = 45;
  const Ink shaped = DrawDirectly(font, px, {{text, HB_DIRECTION_RTL}});
  ASSERT_GT(shaped.w, 100);
  // The two faults a plain text drawer makes: joined letters laid out left to right, and each
  // letter in its own isolated form (right to left).
  const Ink leftToRight = DrawDirectly(font, px, {{text, HB_DIRECTION_LTR}});
  std::vector<std::pair<std::string, hb_direction_t>> isolated;
  for (const std::string& l : Letters(text))
    isolated.insert(isolated.begin(), {l, HB_DIRECTION_RTL});
  const Ink unjoined = DrawDirectly(font, px, isolated);

  EXPECT_NEAR(shown.w, shaped.w, 3);
  EXPECT_NEAR(shown.h, shaped.h, 3);
  const float right = Overlap(shown, shaped);
  const float backwards = Overlap(shown, leftToRight);
  const float apart = Overlap(shown, unjoined);
  EXPECT_GT(right, 0.7f) << "left to right " << backwards << ", unjoined " << apart;
  EXPECT_LT(backwards, right - 0.25f);
  EXPECT_LT(apart, right - 0.25f);
  // The references themselves differ, or the comparison proves nothing.
  EXPECT_LT(Overlap(shaped, leftToRight), 0.6f);
  EXPECT_LT(Overlap(shaped, unjoined), 0.6f);
}

}  // namespace
}  // namespace tv::test
