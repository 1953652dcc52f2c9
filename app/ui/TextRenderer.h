#pragma once
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

struct _TTF_Font;

namespace tv {

// Text to pictures with SDL2_ttf, shaped by HarfBuzz inside it: Latin in DejaVu Sans, Arabic in
// Noto Sans Arabic (DejaVu when that font is missing). A line mixing the two is split into
// direction runs (BidiLine), each shaped in its own font and direction. Rendered lines are
// kept by (text, size, style) so a HUD that redraws the same labels every frame shapes each once.
class TextRenderer {
 public:
  TextRenderer();
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // False (with the reason) when SDL2_ttf cannot start or no font is found.
  bool Init(std::string& why);

  // White text on transparent: one alpha byte per pixel, rows from the top.
  struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> alpha;
    bool rightToLeft = false;
    long id = 0;  // unique per drawing, never reused
  };
  // `bold` picks the bold face. Lines split at '\n'. An empty text is an empty bitmap.
  const Bitmap& Render(const std::string& utf8, int pixelSize, bool bold);

  // The font file used for a text (what a test shapes with directly).
  std::string FontFileFor(const std::string& utf8, bool bold) const;
  static bool HasArabic(const std::string& utf8);

  size_t cached() const { return cache_.size(); }
  long renders() const { return renders_; }  // cache misses so far

 private:
  _TTF_Font* Font(const std::string& file, int size);
  Bitmap Draw(const std::string& utf8, int size, bool bold);

  std::string latin_, latinBold_, arabic_, arabicBold_;
  std::map<std::pair<std::string, int>, _TTF_Font*> fonts_;
  struct Entry {
    Bitmap bitmap;
    std::list<std::string>::iterator age;
  };
  std::unordered_map<std::string, Entry> cache_;
  std::list<std::string> order_;  // most recently used first
  long renders_ = 0;
  bool ready_ = false;
};

}  // namespace tv
