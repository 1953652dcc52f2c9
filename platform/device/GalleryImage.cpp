/*
 * Turns a picked PNG file into an RGBA picture of bounded size. LoadFile checks the file's kind
 * and size before reading, then hands the bytes to Decode, which checks the size again, the header
 * and the chunk lengths before stb_image sees them, and ends in ScaleToFit. A step that fails
 * fills `error` and returns no picture; on success `error` keeps whatever the caller had in it.
 */
#include "platform/device/GalleryImage.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

#include "engine/io/FileUtil.h"

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STBI_NO_FAILURE_STRINGS
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace tv {
namespace {
constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// PNG stores its numbers high byte first. The casts come before the shifts because a byte of 0x80
// or more, promoted to int, would overflow when shifted by 24.
uint32_t BigEndian32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
}  // namespace

// Each output pixel is the mean of the box of source pixels it covers: 4000 x 3000 at maxSize 1000
// gives 1000 x 750, from boxes of 4 x 4. A maxSize of zero or less means no scaling.
GalleryImage GalleryImageLoader::ScaleToFit(const GalleryImage& in, int maxSize) {
  const int longest = std::max(in.width, in.height);
  if (maxSize <= 0 || longest <= maxSize) return in;
  const double f = static_cast<double>(maxSize) / longest;
  GalleryImage out;
  // Rounded to nearest, and at least 1 so that a thin picture keeps a side: 8192 x 1 at 256 would
  // otherwise get height 0.
  out.width = std::max(1, static_cast<int>(in.width * f + 0.5));
  out.height = std::max(1, static_cast<int>(in.height * f + 0.5));
  out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
  for (int y = 0; y < out.height; ++y) {
    // Neighbouring boxes share their edge, so no row is skipped or counted twice: 10 rows into 4
    // split at 0, 2, 5, 7, 10. The lower bound of one row keeps the divisor `n` above zero.
    const int y0 = static_cast<int>(static_cast<int64_t>(y) * in.height / out.height);
    const int y1 =
        std::max(y0 + 1, static_cast<int>(static_cast<int64_t>(y + 1) * in.height / out.height));
    for (int x = 0; x < out.width; ++x) {
      const int x0 = static_cast<int>(static_cast<int64_t>(x) * in.width / out.width);
      const int x1 =
          std::max(x0 + 1, static_cast<int>(static_cast<int64_t>(x + 1) * in.width / out.width));
      uint64_t sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx)
          for (int c = 0; c < 4; ++c)
            sum[c] += in.rgba[(static_cast<size_t>(sy) * in.width + sx) * 4 + c];
      const uint64_t n = static_cast<uint64_t>(y1 - y0) * (x1 - x0);
      for (int c = 0; c < 4; ++c)
        out.rgba[(static_cast<size_t>(y) * out.width + x) * 4 + c] =
            static_cast<uint8_t>(sum[c] / n);
    }
  }
  return out;
}

// `maxSize` applies only after a full decode, so peak memory follows kMaxPixels instead: up to 64
// MiB of pixels (4096 x 4096 x 4), held twice while they are copied out.
std::optional<GalleryImage> GalleryImageLoader::Decode(std::string_view bytes, int maxSize,
                                                       std::string& error) {
  if (bytes.empty()) {
    error = "the file is empty";
    return std::nullopt;
  }
  // This limit also keeps the size within the int that stb_image takes below.
  if (bytes.size() > kMaxFileBytes) {
    error = fmt::format("the file is larger than {} bytes", kMaxFileBytes);
    return std::nullopt;
  }
  // 33 bytes are the 8 of the signature plus the header chunk: 4 length, 4 type, 13 data, 4
  // checksum. The reads up to offset 23 below rely on it.
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  // Signature, then the header chunk: length 13, "IHDR", width, height.
  if (bytes.size() < 33 || std::memcmp(p, kSignature, 8) != 0 || BigEndian32(p + 8) != 13 ||
      std::memcmp(p + 12, "IHDR", 4) != 0) {
    error = "not a PNG picture";
    return std::nullopt;
  }
  const uint32_t w = BigEndian32(p + 16), h = BigEndian32(p + 20);
  // The side limit alone would let 8192 x 8192 through; the pixel limit stops that but still
  // allows 8192 x 2048.
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide ||
      static_cast<uint64_t>(w) * h > kMaxPixels) {
    error = fmt::format("a {} x {} picture is outside the limits", w, h);
    return std::nullopt;
  }
  // The decoder trusts chunk lengths: it sizes its buffer from one before reading, and copies a
  // first, empty data chunk from a null buffer. Both are refused here.
  bool data = false;
  for (size_t at = 8; at + 8 <= bytes.size();) {
    const uint32_t len = BigEndian32(p + at);
    const bool idat = std::memcmp(p + at + 4, "IDAT", 4) == 0;
    // Compared by subtraction, which cannot wrap because the loop condition holds at + 8 within
    // the size.
    if (len > bytes.size() - at - 8 || (idat && len == 0 && !data)) {
      error = "the PNG data is damaged";
      return std::nullopt;
    }
    data = data || idat;
    if (std::memcmp(p + at + 4, "IEND", 4) == 0) break;
    // A chunk is its data plus 12 bytes of length, type and checksum, so the 13-byte header chunk
    // moves `at` from 8 to 33.
    at += 12 + static_cast<size_t>(len);
  }
  int x = 0, y = 0, comp = 0;
  stbi_uc* pixels =
      stbi_load_from_memory(p, static_cast<int>(bytes.size()), &x, &y, &comp, STBI_rgb_alpha);
  if (!pixels) {
    error = "the PNG data is damaged";
    return std::nullopt;
  }
  // The limits were checked on `w` and `h`, so the decoder has to agree with them before its
  // buffer is measured by `x` and `y`.
  if (x != static_cast<int>(w) || y != static_cast<int>(h)) {
    stbi_image_free(pixels);
    error = "the PNG data is damaged";
    return std::nullopt;
  }
  GalleryImage img;
  img.width = x;
  img.height = y;
  img.rgba.assign(pixels, pixels + static_cast<size_t>(x) * y * 4);
  stbi_image_free(pixels);
  return ScaleToFit(img, maxSize);
}

std::optional<GalleryImage> GalleryImageLoader::LoadFile(const std::filesystem::path& path,
                                                         int maxSize, std::string& error) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::is_regular_file(status)) {
    error = "not a readable file";
    return std::nullopt;
  }
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    error = "not a readable file";
    return std::nullopt;
  }
  if (size > kMaxFileBytes) {  // before reading any of it
    error = fmt::format("the file is larger than {} bytes", kMaxFileBytes);
    return std::nullopt;
  }
  // The file can change after the checks above, which is why Decode measures the bytes really
  // read.
  FileRead read = ReadRegularFile(path);
  if (!read.ok()) {
    error = read.error.empty() ? "not a readable file" : read.error;
    return std::nullopt;
  }
  return Decode(read.data, maxSize, error);
}

}  // namespace tv
