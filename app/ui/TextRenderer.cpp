#include "app/ui/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>

#include "engine/io/Debug.h"

namespace tv {
namespace {

constexpr size_t kCacheSize = 1024;

std::string FirstFile(std::initializer_list<const char*> files) {
  for (const char* f : files)
    if (std::filesystem::exists(f)) return f;
  return {};
}

// Decodes one code point; bad bytes read as U+FFFD and move on by one.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  int n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
  if (n < 0 || i + static_cast<size_t>(n) >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  uint32_t cp = n == 0 ? b : b & (0x3F >> n);
  for (int k = 1; k <= n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += static_cast<size_t>(n) + 1;
  return cp;
}

}  // namespace

TextRenderer::TextRenderer() = default;

TextRenderer::~TextRenderer() {
  for (auto& [k, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (ready_) TTF_Quit();
}

bool TextRenderer::Init(std::string& why) {
  if (TTF_Init() != 0) {
    why = TTF_GetError();
    return false;
  }
  ready_ = true;
  latin_ = FirstFile({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
  latinBold_ = FirstFile({"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"});
  arabic_ = FirstFile({"/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf"});
  arabicBold_ = FirstFile({"/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf"});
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
  for (size_t i = 0; i < s.size();) {
    const uint32_t cp = NextCodePoint(s, i);
    if ((cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) ||
        (cp >= 0xFB50 && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF))
      return true;
  }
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
  fonts_[key] = f;
  return f;
}

const TextRenderer::Bitmap& TextRenderer::Render(const std::string& utf8, int size, bool bold) {
  size = std::clamp(size, 1, 300);
  std::string key = utf8;
  key += '\0';
  key += std::to_string(size);
  key += bold ? 'b' : 'r';
  auto it = cache_.find(key);
  if (it != cache_.end()) {
    order_.splice(order_.begin(), order_, it->second.age);
    return it->second.bitmap;
  }
  if (cache_.size() >= kCacheSize) {
    cache_.erase(order_.back());
    order_.pop_back();
  }
  order_.push_front(key);
  Entry& e = cache_[key];
  e.age = order_.begin();
  e.bitmap = Draw(utf8, size, bold);
  e.bitmap.id = ++renders_;
  return e.bitmap;
}

TextRenderer::Bitmap TextRenderer::Draw(const std::string& utf8, int size, bool bold) {
  Bitmap out;
  if (utf8.empty() || !ready_) return out;
  TTF_Font* font = Font(FontFileFor(utf8, bold), size);
  if (!font) return out;
  out.rightToLeft = HasArabic(utf8);
  // Direction and script are per font in SDL2_ttf; set them for every text.
  TTF_SetFontDirection(font, out.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
  TTF_SetFontScriptName(font, out.rightToLeft ? "Arab" : "Latn");
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* s = utf8.find('\n') == std::string::npos
                       ? TTF_RenderUTF8_Blended(font, utf8.c_str(), white)
                       : TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), white, 0);
  if (!s) return out;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!rgba) return out;
  out.width = rgba->w;
  out.height = rgba->h;
  out.alpha.resize(static_cast<size_t>(out.width) * out.height);
  SDL_LockSurface(rgba);
  for (int y = 0; y < out.height; ++y) {
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < out.width; ++x)
      out.alpha[static_cast<size_t>(y) * out.width + x] = row[x * 4 + 3];
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return out;
}

}  // namespace tv
