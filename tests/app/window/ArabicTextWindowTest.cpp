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

// A piece of text shaped on its own with HarfBuzz in one font and direction.
struct Piece {
  std::string text;
  hb_direction_t dir;
  std::string font;
};

// Pieces drawn left to right on one baseline with FreeType.
Ink DrawDirectly(int px, const std::vector<Piece>& pieces) {
  FT_Library lib;
  FT_Init_FreeType(&lib);
  const int w = px * 40, h = px * 3, baseline = px * 2;
  std::vector<float> level(static_cast<size_t>(w * h), 0.0f);
  float pen = static_cast<float>(px);
  for (const Piece& piece : pieces) {
    FT_Face face;
    if (FT_New_Face(lib, piece.font.c_str(), 0, &face) != 0) continue;
    FT_Set_Char_Size(face, 0, px * 64, 0, 0);
    hb_font_t* hf = hb_ft_font_create_referenced(face);
    hb_buffer_t* buf = hb_buffer_create();
    hb_buffer_add_utf8(buf, piece.text.c_str(), static_cast<int>(piece.text.size()), 0, -1);
    hb_buffer_set_direction(buf, piece.dir);
    hb_buffer_guess_segment_properties(buf);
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
    hb_font_destroy(hf);
  }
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

class ArabicTextWindowTest : public WindowFixture {
 protected:
  static constexpr int kPixels = 45;
  // The text as a label in a canvas (built as a scene file builds one), white on a black sheet
  // over everything, read back from the window: the ink inside the label's box.
  Ink OnScreen(const std::string& text, const std::string& shot) {
    if (!canvas_) {
      EXPECT_TRUE(runner->LoadScene("TestTrack"));
      canvas_ = GameObject::Create("ArabicCanvas");
      canvas_->AddComponent<RectTransform>();
      canvas_->AddComponent<Canvas>()->sortingOrder = 200;
      GameObject* sheet = GameObject::Create("Sheet", canvas_->transform());
      auto* srt = sheet->AddComponent<RectTransform>();
      srt->SetAnchorMin({0, 0});
      srt->SetAnchorMax({1, 1});
      srt->SetSizeDelta({0, 0});
      sheet->AddComponent<Image>()->color = Color{0, 0, 0, 1};
      line_ = GameObject::Create("ArabicLine", canvas_->transform());
      line_->AddComponent<RectTransform>()->SetSizeDelta({1200, 200});
      auto* label = line_->AddComponent<Text>();
      label->fontSize = kPixels * 2;  // a 360-pixel-high window shows 720 units
      label->alignment = TextAnchor::MiddleCenter;
      label->color = Color::white();
    }
    line_->GetComponent<Text>()->text = text;
    runner->RunFrames(3);
    int w = 0, h = 0;
    const std::vector<uint8_t> rgb = view->renderer().ReadPixels(w, h);
    if (rgb.size() != static_cast<size_t>(w * h * 3)) return {};
    if (const char* keep = std::getenv("TV_KEEP_SHOTS")) {
      std::string why;
      view->Screenshot(std::string(keep) + "/" + shot + ".png", why);
    }
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // rows from the top
    for (const UiItem& it : view->ui().layout().items())
      if (it.go == line_) {
        x0 = static_cast<int>(it.box.x0), x1 = static_cast<int>(it.box.x1);
        y0 = h - static_cast<int>(it.box.y1), y1 = h - static_cast<int>(it.box.y0);
      }
    EXPECT_GT(x1 - x0, 500);
    std::vector<float> luma(static_cast<size_t>(w * h), 0.0f);
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
        const uint8_t* p = &rgb[static_cast<size_t>((y * w + x) * 3)];
        luma[static_cast<size_t>(y * w + x)] =
            (0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]) / 255.0f;
      }
    return Ink::Crop(w, h, luma);
  }
  std::string Font(const std::string& text) { return view->ui().text().FontFileFor(text, false); }

 private:
  GameObject* canvas_ = nullptr;
  GameObject* line_ = nullptr;
};

TEST_F(ArabicTextWindowTest, an_arabic_label_on_screen_is_joined_and_right_to_left) {
  // The garage's test-drive button: a short word and a long one.
  const std::string text = "تجربة القيادة";
  const Ink shown = OnScreen(text, "arabic_label");
  ASSERT_GT(shown.w, 100) << "no text on screen";

  const std::string font = Font(text);
  const Ink shaped = DrawDirectly(kPixels, {{text, HB_DIRECTION_RTL, font}});
  ASSERT_GT(shaped.w, 100);
  // The two faults a plain text drawer makes: joined letters laid out left to right, and each
  // letter in its own isolated form (right to left).
  const Ink leftToRight = DrawDirectly(kPixels, {{text, HB_DIRECTION_LTR, font}});
  std::vector<Piece> isolated;
  for (const std::string& l : Letters(text))
    isolated.insert(isolated.begin(), {l, HB_DIRECTION_RTL, font});
  const Ink unjoined = DrawDirectly(kPixels, isolated);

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

TEST_F(ArabicTextWindowTest, a_number_inside_an_arabic_label_keeps_its_digits_in_order) {
  const std::string latin = Font("500");
  struct Case {
    const char* shot;
    std::string text;
    std::vector<Piece> screen;  // what a reader sees, left to right
  };
  const std::string share = "شارك ", car = "سيارة ";
  const Case cases[] = {
      // The main menu's share button: the number and its sign left of the word.
      {"mixed_share",
       share + "+500",
       {{"500", HB_DIRECTION_LTR, latin},
        {"+", HB_DIRECTION_LTR, latin},
        {share, HB_DIRECTION_RTL, Font(share)}}},
      // The phone's tenth car.
      {"mixed_car",
       car + "10",
       {{"10", HB_DIRECTION_LTR, latin}, {car, HB_DIRECTION_RTL, Font(car)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shot);
    const Ink shown = OnScreen(c.text, c.shot);
    ASSERT_GT(shown.w, 50) << "no text on screen";
    const Ink expected = DrawDirectly(kPixels, c.screen);
    // The whole line shaped right to left in one piece: the digits come out backwards.
    const Ink onePiece = DrawDirectly(kPixels, {{c.text, HB_DIRECTION_RTL, Font(c.text)}});
    const float right = Overlap(shown, expected), wrong = Overlap(shown, onePiece);
    EXPECT_GT(right, 0.7f) << "one piece " << wrong;
    EXPECT_LT(wrong, right - 0.15f);
    EXPECT_LT(Overlap(expected, onePiece), 0.75f) << "the references look alike";
  }
}

}  // namespace
}  // namespace tv::test
