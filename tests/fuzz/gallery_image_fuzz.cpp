// A picked gallery file is outside input: any bytes give a picture within the limits or a
// refusal with a reason, never a crash, a hang or an unbounded allocation.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/device/GalleryImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string why;
  const auto img = tv::GalleryImageLoader::Decode(bytes, 512, why);
  if (img) {
    if (img->width <= 0 || img->height <= 0 || img->width > 512 || img->height > 512) std::abort();
    if (img->rgba.size() != static_cast<size_t>(img->width) * img->height * 4) std::abort();
  } else if (why.empty()) {
    std::abort();
  }
  return 0;
}
