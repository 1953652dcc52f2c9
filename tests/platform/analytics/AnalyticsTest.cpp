#include "platform/analytics/Analytics.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/io/DataFolder.h"
#include "engine/io/FileUtil.h"
#include "engine/io/Json.h"
#include "platform/analytics/JsonLinesAnalyticsSink.h"
#include "tests/testkit/TestWorld.h"

namespace tv::test {
namespace {

std::vector<Json> FileLines() {
  std::vector<Json> out;
  const auto text = ReadFile(DataFolder::File(JsonLinesAnalyticsSink::kFileName));
  if (!text) return out;
  std::istringstream in(*text);
  std::string line;
  while (std::getline(in, line)) {
    auto j = ParseJson(line);
    out.push_back(j ? *j : Json("unparsable: " + line));
  }
  return out;
}

class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override { Analytics::memory().Clear(); }
  void TearDown() override {
    Analytics::RemoveSink(&file);
    Analytics::memory().Clear();
    SetWriteFault(WriteFault::None);
  }
  TestWorld tw;
  JsonLinesAnalyticsSink file{3};
};

TEST_F(AnalyticsTest, events_reach_memory_and_the_file_with_parameters_in_order) {
  Analytics::AddSink(&file);
  Analytics::LogEvent("impressionCall");
  Analytics::LogEvent("ad_impression", {{"ad_platform", std::string("AppLovin")},
                                        {"value", 0.25},
                                        {"currency", std::string("USD")}});
  EXPECT_EQ(Analytics::memory().Count("impressionCall"), 1);
  const AnalyticsEvent* e = Analytics::memory().Last("ad_impression");
  ASSERT_TRUE(e);
  ASSERT_EQ(e->params.size(), 3u);
  EXPECT_EQ(std::get<double>(e->params[1].value), 0.25);

  const auto lines = FileLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "impressionCall");
  EXPECT_FALSE(lines[0].contains("params"));
  EXPECT_EQ(lines[1]["params"].dump(),
            R"({"ad_platform":"AppLovin","value":0.25,"currency":"USD"})");
  EXPECT_EQ(lines[1]["time"].get<std::string>().size(), 19u);
}

TEST_F(AnalyticsTest, the_file_keeps_the_newest_events_and_survives_a_torn_last_line) {
  ASSERT_TRUE(AtomicWriteFile(DataFolder::File(JsonLinesAnalyticsSink::kFileName),
                              "{\"event\":\"old\"}\n{\"event\":\"torn"));
  Analytics::AddSink(&file);
  Analytics::LogEvent("a");
  auto lines = FileLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["event"], "old");
  EXPECT_EQ(lines[2]["event"], "a");
  Analytics::LogEvent("b");
  Analytics::LogEvent("c");
  lines = FileLines();
  ASSERT_EQ(lines.size(), 3u);  // capped at 3
  EXPECT_EQ(lines[0]["event"], "a");
  EXPECT_EQ(lines[2]["event"], "c");
}

TEST_F(AnalyticsTest, a_failed_write_is_logged_once_and_loses_no_event) {
  Analytics::AddSink(&file);
  SetWriteFault(WriteFault::Rename);
  Analytics::LogEvent("a");
  Analytics::LogEvent("b");
  EXPECT_EQ(tw.logs().Count("Analytics: cannot write"), 1);
  SetWriteFault(WriteFault::None);
  Analytics::LogEvent("c");
  const auto lines = FileLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["event"], "a");
}

}  // namespace
}  // namespace tv::test
