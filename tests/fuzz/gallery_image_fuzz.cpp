// A picked gallery file is outside input: any bytes give a picture within the limits or a
// refusal with a reason, never a crash, a hang or an unbounded allocation. Half of the inputs get
// a PNG signature and header in front, so the decoder itself sees the rest (random bytes alone
// seldom pass the header check).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/device/GalleryImage.h"

namespace {
void Check(std::string_view bytes) {
  std::string why;
  const auto img = tv::GalleryImageLoader::Decode(bytes, 512, why);
  if (img) {
    if (img->width <= 0 || img->height <= 0 || img->width > 512 || img->height > 512) std::abort();
    if (img->rgba.size() != static_cast<size_t>(img->width) * img->height * 4) std::abort();
  } else if (why.empty()) {
    std::abort();
  }
}

void Put32(std::string& s, uint32_t v) {
  for (int i = 3; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (size < 5 || (data[0] & 1)) {
    Check(bytes);
    return 0;
  }
  // Header: width and height 1..64, then bit depth and colour type from the input.
  std::string png = "\x89PNG\r\n\x1a\n";
  Put32(png, 13);
  png += "IHDR";
  Put32(png, 1u + data[1] % 64);
  Put32(png, 1u + data[2] % 64);
  png.push_back(static_cast<char>(data[3]));
  png.push_back(static_cast<char>(data[4]));
  png.append(3, '\0');
  Put32(png, 0);  // the header's CRC; the decoder does not check it
  png.append(bytes.substr(5));
  Check(png);
  return 0;
}
