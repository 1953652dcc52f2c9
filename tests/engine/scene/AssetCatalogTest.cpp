#include "engine/scene/AssetCatalog.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/scene/AssetTypes.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {

// A sprite is a bare name or a name with the glyph its face shows; a bad entry is one error line
// and the good ones around it still load.
TEST(AssetCatalogTest, sprites_load_with_their_glyphs_and_a_bad_entry_is_skipped) {
  test::TestWorld tw;
  test::TempDir dir;
  std::ofstream(dir.path() / "ui.json") << R"({"sprites": [
    "UI/Plain",
    {"path": "UI/Left", "glyph": "◀"},
    {"path": "UI/Blank", "glyph": ""},
    {"path": "UI/NoGlyph"},
    {"glyph": "x"},
    7,
    {"path": "UI/Last", "glyph": "GO"}
  ]})";
  test::LogCapture log;
  RegisterResourceAssetTypes();
  LoadAssetFolder(dir.path());

  struct Case {
    const char* sprite;
    const char* glyph;  // null: not in the catalogue
  };
  const Case cases[] = {
      {"UI/Plain", ""},  {"UI/Left", "◀"},        {"UI/Blank", ""},
      {"UI/Last", "GO"}, {"UI/NoGlyph", nullptr}, {"UI/Missing", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sprite);
    const std::string* glyph = SpriteGlyph(c.sprite);
    EXPECT_EQ(AssetTypes::Exists("Sprite", c.sprite), c.glyph != nullptr);
    if (c.glyph) {
      ASSERT_NE(glyph, nullptr);
      EXPECT_EQ(*glyph, c.glyph);
    } else {
      EXPECT_EQ(glyph, nullptr);
    }
  }
  EXPECT_EQ(log.ErrorCount(), 3);
}

}  // namespace
}  // namespace tv
