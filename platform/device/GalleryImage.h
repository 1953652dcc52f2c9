#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// A picture from the gallery, decoded to 8-bit RGBA rows.
struct GalleryImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// The picked file is outside input. Only PNG is taken; the file size and the dimensions in its
// header are checked before anything is decoded, decoding is stb_image's (PNG only), and the
// picture is scaled down so its longest side is at most `maxSize`. Any failure gives no picture
// and a reason in `error`.
struct GalleryImageLoader {
  static constexpr size_t kMaxFileBytes = 16u << 20;
  static constexpr uint32_t kMaxSide = 8192;
  static constexpr uint64_t kMaxPixels = 4096ull * 4096ull;

  static std::optional<GalleryImage> Decode(std::string_view bytes, int maxSize,
                                            std::string& error);
  static std::optional<GalleryImage> LoadFile(const std::filesystem::path& path, int maxSize,
                                              std::string& error);
  // Box-filtered copy whose longest side is `maxSize` (the same picture when already smaller).
  static GalleryImage ScaleToFit(const GalleryImage& in, int maxSize);
};

}  // namespace tv
