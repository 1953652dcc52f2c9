/*
 * Covers the registry that maps a path to a shared asset. Register stores an object under its
 * path, Load returns that same object if the requested type matches, and Exists asks without
 * loading. The registry is static, so entries would carry over from one test to the next without
 * the fixture's clearing.
 */
#include "engine/io/Resources.h"

#include <gtest/gtest.h>

#include "tests/engine/io/IoFixtures.h"

namespace tv {
namespace {

struct Catalogue {
  int entries = 3;
};
// A second, unrelated type, used to request an asset under the wrong type.
struct Texture {};

class ResourcesTest : public ::testing::Test {
 protected:
  void TearDown() override { Resources::Clear(); }
};

TEST_F(ResourcesTest, registered_asset_loads_by_path_as_the_same_object) {
  auto cat = std::make_shared<Catalogue>();
  Resources::Register("Catalogues/Neo", cat);
  // Comparing shared pointers compares addresses, so this proves that no copy was made.
  EXPECT_EQ(Resources::Load<Catalogue>("Catalogues/Neo"), cat);
  // Slashes at either end of the path are ignored.
  EXPECT_EQ(Resources::Load<Catalogue>("/Catalogues/Neo/"), cat);
  EXPECT_TRUE(Resources::Exists("Catalogues/Neo"));
}

TEST_F(ResourcesTest, missing_or_mistyped_asset_is_null_with_one_log_line) {
  Resources::Register("Catalogues/Neo", std::make_shared<Catalogue>());
  testing::LogCapture log;
  EXPECT_EQ(Resources::Load<Catalogue>("Catalogues/Rims"), nullptr);
  EXPECT_EQ(log.errors.size(), 1u);
  // Starts the count again, so the next check sees only the type mismatch.
  log.Clear();
  EXPECT_EQ(Resources::Load<Texture>("Catalogues/Neo"), nullptr);
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("Catalogue"), std::string::npos);
  EXPECT_NE(log.errors[0].find("Texture"), std::string::npos);
}

TEST_F(ResourcesTest, clear_and_unregister_forget_assets) {
  Resources::Register("a", std::make_shared<Catalogue>());
  Resources::Register("b", std::make_shared<Catalogue>());
  Resources::Unregister("a");
  EXPECT_FALSE(Resources::Exists("a"));
  EXPECT_TRUE(Resources::Exists("b"));
  Resources::Clear();
  EXPECT_FALSE(Resources::Exists("b"));
}

TEST_F(ResourcesTest, registering_again_replaces_and_null_is_refused) {
  auto first = std::make_shared<Catalogue>();
  auto second = std::make_shared<Catalogue>();
  Resources::Register("c", first);
  Resources::Register("c", second);
  EXPECT_EQ(Resources::Load<Catalogue>("c"), second);
  testing::LogCapture log;
  // A null pointer of the right type is an error, not a way to unregister: the asset from the
  // second registration stays.
  Resources::Register("c", std::shared_ptr<Catalogue>());
  EXPECT_EQ(log.errors.size(), 1u);
  EXPECT_EQ(Resources::Load<Catalogue>("c"), second);
}

}  // namespace
}  // namespace tv
