/*
 * Turns strings into alpha bitmaps and keeps them in a least-recently-used cache. Render looks a
 * text up and, on a miss, has Draw split it into lines and runs, take fonts from Font and compose
 * the pieces in two passes: one rasterises and measures, the next copies into a block whose size
 * is then known. Init comes first, because the empty bitmap that Draw returns before it is cached
 * like any other.
 */
#include "app/ui/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include "app/ui/BidiLine.h"
#include "engine/io/Debug.h"

namespace tv {
namespace {

constexpr size_t kCacheSize = 1024;

std::string FirstFile(std::initializer_list<const char*> files) {
  for (const char* f : files)
    if (std::filesystem::exists(f)) return f;
  return {};
}

}  // namespace

TextRenderer::TextRenderer() = default;

TextRenderer::~TextRenderer() {
  // Fonts close before TTF_Quit ends the library; a failed open has left a null here.
  for (auto& [k, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (ready_) TTF_Quit();
}

bool TextRenderer::Init(std::string& why) {
  if (TTF_Init() != 0) {
    why = TTF_GetError();
    return false;
  }
  // Set before the font search, so the destructor still calls TTF_Quit when that search fails.
  ready_ = true;
  latin_ = FirstFile({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
  latinBold_ = FirstFile({"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"});
  arabic_ = FirstFile({"/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf"});
  arabicBold_ = FirstFile({"/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf"});
  // Order matters: arabicBold_ takes whatever arabic_ became, so with only DejaVuSans.ttf
  // installed all four paths name it.
  if (latinBold_.empty()) latinBold_ = latin_;
  if (arabic_.empty()) arabic_ = latin_;  // DejaVu Sans has the Arabic letters too
  if (arabicBold_.empty()) arabicBold_ = arabic_;
  if (latin_.empty()) {
    why = "no font: install fonts-dejavu-core";
    return false;
  }
  return true;
}

bool TextRenderer::HasArabic(const std::string& s) {
  for (size_t i = 0; i < s.size();)
    if (BidiLine::IsArabic(BidiLine::NextCodePoint(s, i))) return true;
  return false;
}

std::string TextRenderer::FontFileFor(const std::string& s, bool bold) const {
  if (HasArabic(s)) return bold ? arabicBold_ : arabic_;
  return bold ? latinBold_ : latin_;
}

_TTF_Font* TextRenderer::Font(const std::string& file, int size) {
  const auto key = std::make_pair(file, size);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(file.c_str(), size);
  if (!f) Debug::LogError("Text: cannot open font " + file + ": " + TTF_GetError());
  // A failed open is stored as null too, so its error is logged once per file and size.
  fonts_[key] = f;
  return f;
}

// The reference stays good until a later miss evicts its entry; a rehash moves no entries.
const TextRenderer::Bitmap& TextRenderer::Render(const std::string& utf8, int size, bool bold) {
  size = std::clamp(size, 1, 300);
  std::string key = utf8;
  // Without the separator, "A1" at size 2 and "A" at size 12 would share the key "A12r".
  key += '\0';
  key += std::to_string(size);
  key += bold ? 'b' : 'r';
  auto it = cache_.find(key);
  if (it != cache_.end()) {
    order_.splice(order_.begin(), order_, it->second.age);
    return it->second.bitmap;
  }
  if (cache_.size() >= kCacheSize) {
    // order_.back() is the key to erase, so it is popped only afterwards.
    cache_.erase(order_.back());
    order_.pop_back();
  }
  order_.push_front(key);
  Entry& e = cache_[key];
  e.age = order_.begin();
  e.bitmap = Draw(utf8, size, bold);
  // A text drawn again after eviction gets a new id, so UiRenderer uploads it afresh.
  e.bitmap.id = ++renders_;
  return e.bitmap;
}

TextRenderer::Bitmap TextRenderer::Draw(const std::string& utf8, int size, bool bold) {
  Bitmap out;
  if (utf8.empty() || !ready_) return out;
  TTF_Font* latin = Font(bold ? latinBold_ : latin_, size);
  TTF_Font* arabic = Font(bold ? arabicBold_ : arabic_, size);
  if (!latin || !arabic) return out;
  // Each line is split into direction runs; each run is shaped on its own in its font and
  // direction, and the runs sit side by side on one baseline in screen order.
  const int ascent = std::max(TTF_FontAscent(latin), TTF_FontAscent(arabic));
  const int lineSkip = std::max(TTF_FontLineSkip(latin), TTF_FontLineSkip(arabic));
  const SDL_Color white{255, 255, 255, 255};
  struct Piece {
    SDL_Surface* s;
    int x, y;
  };
  struct Line {
    std::vector<Piece> pieces;
    int width = 0;
    bool rtl = false;
  };
  std::vector<Line> lines;
  int top = 0;
  // Runs at least once, so lines.front() exists below; "a\n" gives two lines, the second without
  // pieces.
  for (size_t from = 0;;) {
    size_t end = utf8.find('\n', from);
    if (end == std::string::npos) end = utf8.size();
    Line& line = lines.emplace_back();
    for (const BidiRun& run : BidiLine::Split(utf8.substr(from, end - from), line.rtl)) {
      TTF_Font* f = run.arabic ? arabic : latin;
      // Direction and script are per font in SDL2_ttf; set them for every run.
      TTF_SetFontDirection(f, run.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
      TTF_SetFontScriptName(f, run.arabic ? "Arab" : "Latn");
      SDL_Surface* drawn = TTF_RenderUTF8_Blended(f, run.text.c_str(), white);
      if (!drawn) continue;
      // RGBA32 fixes the byte order, which puts alpha at byte 3 of each pixel on any machine.
      SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(drawn);
      if (!rgba) continue;
      // Ascents of 20 and 26 put the first font's piece 6 pixels lower, on the shared baseline.
      line.pieces.push_back({rgba, line.width, top + ascent - TTF_FontAscent(f)});
      line.width += rgba->w;
      out.height = std::max(out.height, line.pieces.back().y + rgba->h);
    }
    out.width = std::max(out.width, line.width);
    if (end == utf8.size()) break;
    from = end + 1;
    top += lineSkip;
  }
  out.rightToLeft = lines.front().rtl;
  if (out.width > 0 && out.height > 0)
    out.alpha.assign(static_cast<size_t>(out.width) * out.height, 0);
  // In a block 200 wide, a right-to-left line of 120 shifts by 80.
  for (const Line& line : lines) {
    // A right-to-left line starts at the right edge of the block.
    const int shift = line.rtl ? out.width - line.width : 0;
    for (const Piece& p : line.pieces) {
      SDL_LockSurface(p.s);
      for (int y = 0; y < p.s->h; ++y) {
        const int oy = p.y + y;
        if (oy < 0 || oy >= out.height) continue;
        const auto* row = static_cast<const uint8_t*>(p.s->pixels) + y * p.s->pitch;
        for (int x = 0; x < p.s->w; ++x) {
          uint8_t& a = out.alpha[static_cast<size_t>(oy) * out.width + shift + p.x + x];
          // Surfaces taller than lineSkip overlap the next line; the larger alpha keeps both
          // visible.
          a = std::max(a, row[x * 4 + 3]);
        }
      }
      SDL_UnlockSurface(p.s);
      SDL_FreeSurface(p.s);
    }
  }
  return out;
}

}  // namespace tv
