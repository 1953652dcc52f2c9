/*
 * Feeds GalleryImageLoader good, damaged and oversized PNG data and checks the pixels or the
 * reason for refusal, then checks scaling by itself. The bad inputs are mostly made by altering
 * one tiny valid picture.
 */
#include "platform/device/GalleryImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace tv::test {
namespace {

// A valid 2 x 1 RGBA PNG: red, then blue.
const unsigned char kTwoByOne[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0xf4,
    0x22, 0x7f, 0x8a, 0x00, 0x00, 0x00, 0x0e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
    0xcf, 0xc0, 0x00, 0x42, 0xff, 0x01, 0x0f, 0xf9, 0x03, 0xfd, 0x85, 0x11, 0x99, 0x76, 0x00,
    0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

std::string Png() {
  return std::string(reinterpret_cast<const char*>(kTwoByOne), sizeof kTwoByOne);
}

// Overwrites the width at bytes 16 to 19 and the height at 20 to 23, highest byte first as PNG
// stores them: 30000 becomes 00 00 75 30. The header's checksum is left as it was, so a refusal
// that names the limits shows the size is judged before the checksum.
std::string WithSize(uint32_t w, uint32_t h) {
  std::string s = Png();
  for (int i = 0; i < 4; ++i) {
    s[16 + i] = static_cast<char>((w >> (24 - 8 * i)) & 0xff);
    s[20 + i] = static_cast<char>((h >> (24 - 8 * i)) & 0xff);
  }
  return s;
}

TEST(GalleryImage, a_good_png_decodes_to_its_pixels) {
  std::string why;
  auto img = GalleryImageLoader::Decode(Png(), 512, why);
  ASSERT_TRUE(img) << why;
  EXPECT_EQ(img->width, 2);
  EXPECT_EQ(img->height, 1);
  ASSERT_EQ(img->rgba.size(), 8u);
  EXPECT_EQ(img->rgba[0], 255);  // red
  // The second pixel starts at byte 4, and its blue is two further on.
  EXPECT_EQ(img->rgba[6], 255);  // blue
}

TEST(GalleryImage, damaged_or_oversized_files_are_refused_before_or_while_decoding) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  const std::string png = Png();
  // The signature and header chunk fill the first 33 bytes, so a cut at 40 ends inside the next
  // chunk's start, and 33 is where an extra chunk fits. That chunk's length of 12 is given
  // explicitly because its text contains zero bytes.
  const Case cases[] = {
      {"empty", "", "empty"},
      {"not a png", "GIF89a this is not a picture at all, not even close....", "not a PNG"},
      {"truncated", png.substr(0, 40), "damaged"},
      // An empty first data chunk, which the decoder would copy from a null buffer.
      {"empty first data chunk",
       png.substr(0, 33) + std::string("\0\0\0\0IDAT\0\0\0\0", 12) + png.substr(33), "damaged"},
      {"30000 x 30000 header", WithSize(30000, 30000), "outside the limits"},
      {"zero width", WithSize(0, 1), "outside the limits"},
      {"over the pixel budget", WithSize(8000, 8000), "outside the limits"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(GalleryImageLoader::Decode(c.bytes, 512, why)) << c.what;
    // The reason is matched as well, so a file refused on the wrong grounds fails the test.
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
  }
}

TEST(GalleryImage, a_big_picture_is_scaled_to_its_longest_side) {
  GalleryImage big;
  big.width = 1024;
  big.height = 512;
  // With every byte equal, blending neighbours cannot change a value, so 200 must survive the
  // scaling.
  big.rgba.assign(1024u * 512u * 4u, 200);
  const GalleryImage small = GalleryImageLoader::ScaleToFit(big, 512);
  EXPECT_EQ(small.width, 512);
  // The longest side halves from 1024 to 512, and the height follows from 512 to 256.
  EXPECT_EQ(small.height, 256);
  EXPECT_EQ(small.rgba[0], 200);
  // A picture already within the limit keeps its size and is not enlarged.
  EXPECT_EQ(GalleryImageLoader::ScaleToFit(big, 2048).width, 1024);
}

}  // namespace
}  // namespace tv::test
