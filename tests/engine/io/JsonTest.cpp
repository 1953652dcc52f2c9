/*
 * Runs JSON saving, loading, parsing and typed lookup, using real files in a folder made for each
 * test. Saved documents are compared as raw text and also loaded again, so layout and content are
 * checked apart. Failure comes back as an empty or false result, and the captured log separates a
 * missing file, which is silent, from a damaged one, which is an error.
 */
#include "engine/io/Json.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/io/FileUtil.h"
#include "tests/engine/io/IoFixtures.h"

namespace tv {
namespace {

using JsonFileTest = testing::TempDataFolder;

TEST_F(JsonFileTest, missing_file_is_nullopt_without_a_log_line) {
  testing::LogCapture log;
  EXPECT_FALSE(LoadJsonFile(dir / "none.json"));
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(JsonFileTest, corrupt_file_is_logged_once_and_moved_aside) {
  const auto path = dir / "garage.json";
  std::ofstream(path) << "{\"cars\": [1, 2,";
  testing::LogCapture log;
  EXPECT_FALSE(LoadJsonFile(path));
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("garage.json"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(path));
  // The moved file gets a suffix after this prefix, so it is found by prefix rather than by a full
  // name.
  auto aside = FilesStartingWith("garage.json.corrupt-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadFile(aside[0]), "{\"cars\": [1, 2,");
}

TEST_F(JsonFileTest, save_keeps_member_order_and_two_space_indent) {
  Json j = Json::object();
  j["zeta"] = 1;
  // The keys are deliberately out of alphabetical order at both levels, so a container that sorts
  // its members would fail the text comparison below.
  j["alpha"] = {{"b", true}, {"a", "x"}};
  ASSERT_TRUE(SaveJsonFile(dir / "sub" / "out.json", j));  // the folder is made
  EXPECT_EQ(ReadFile(dir / "sub" / "out.json"),
            "{\n  \"zeta\": 1,\n  \"alpha\": {\n    \"b\": true,\n    \"a\": \"x\"\n  }\n}\n");
  auto back = LoadJsonFile(dir / "sub" / "out.json");
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, j);
}

TEST_F(JsonFileTest, save_of_text_that_is_not_utf8_does_not_throw) {
  // The byte 0xFF cannot occur in valid UTF-8. The save must still succeed and leave a file that
  // parses.
  Json j = {{"name", std::string("bad \xff byte")}};
  EXPECT_TRUE(SaveJsonFile(dir / "n.json", j));
  EXPECT_TRUE(LoadJsonFile(dir / "n.json"));
}

TEST_F(JsonFileTest, failed_save_leaves_the_old_file) {
  ASSERT_TRUE(SaveJsonFile(dir / "a.json", Json{{"v", 1}}));
  // The fault stays set until it is cleared, so it covers just the second save. Reading 1
  // afterwards, not 2, shows that a failed save never touched the target.
  SetWriteFault(WriteFault::Fsync);
  EXPECT_FALSE(SaveJsonFile(dir / "a.json", Json{{"v", 2}}));
  SetWriteFault(WriteFault::None);
  EXPECT_EQ((*LoadJsonFile(dir / "a.json"))["v"], 1);
}

TEST(JsonGetTest, gives_the_default_for_missing_or_mistyped_values) {
  const Json j = Json::parse(R"({"i": 5, "neg": -3, "big": 10000000000, "f": 2.5,
                                 "s": "text", "b": true, "n": null, "arr": [1]})");
  EXPECT_EQ(JsonGet(j, "i", 0), 5);
  EXPECT_EQ(JsonGet(j, "neg", 0), -3);
  EXPECT_EQ(JsonGet(j, "big", 7), 7);  // does not fit an int
  // 10000000000 is above the int limit of 2147483647 but fits in 64 bits, so the requested type
  // decides between value and default.
  EXPECT_EQ(JsonGet<int64_t>(j, "big", 7), 10000000000);
  EXPECT_EQ(JsonGet<unsigned>(j, "neg", 9u), 9u);  // negative for an unsigned
  EXPECT_EQ(JsonGet(j, "f", 0), 0);                // a fraction is not an int
  EXPECT_EQ(JsonGet(j, "f", 0.0f), 2.5f);
  EXPECT_EQ(JsonGet(j, "i", 0.0), 5.0);  // any number reads as floating
  EXPECT_EQ(JsonGet(j, "s", "def"), "text");
  // Numbers are not turned into text: the default's type selects what is accepted.
  EXPECT_EQ(JsonGet(j, "i", "def"), "def");
  EXPECT_EQ(JsonGet(j, "b", false), true);
  EXPECT_EQ(JsonGet(j, "i", false), false);  // 5 is not a bool
  EXPECT_EQ(JsonGet(j, "n", 4), 4);
  EXPECT_EQ(JsonGet(j, "arr", std::string("d")), "d");
  EXPECT_EQ(JsonGet(j, "missing", 8), 8);
  EXPECT_EQ(JsonGet(j, "arr", Json()), Json::array({1}));
  EXPECT_EQ(JsonGet(Json::array({1, 2}), "i", 3), 3);  // not an object
  EXPECT_EQ(JsonGet(Json(), "i", 3), 3);
}

TEST(JsonParseTest, bad_text_gives_nullopt_and_says_where) {
  std::string error;
  EXPECT_FALSE(ParseJson("{\"a\":", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(ParseJson("{\"a\":1}"));
}

}  // namespace
}  // namespace tv
