/*
 * Logs events through Analytics and checks where they end up: in the memory sink, and as one JSON
 * object per line in the file of JsonLinesAnalyticsSink. Writes go through SaveWriter, so the file
 * is read only after a flush. The remaining tests cover call backs of the dependency check and of
 * Attribution, which need a stepped frame to arrive. Sinks, memory and the write fault are shared
 * state that the fixture clears.
 */
#include "platform/analytics/Analytics.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/io/DataFolder.h"
#include "engine/io/FileUtil.h"
#include "engine/io/Json.h"
#include "engine/io/SaveWriter.h"
#include "platform/analytics/Attribution.h"
#include "platform/analytics/JsonLinesAnalyticsSink.h"
#include "tests/testkit/TestWorld.h"

namespace tv::test {
namespace {

// Reads a log file back as one Json per line; a missing file gives an empty list. A line that does
// not parse becomes a string instead of being skipped, so it still counts in the sizes the tests
// compare.
std::vector<Json> FileLines(const std::string& name = JsonLinesAnalyticsSink::kFileName) {
  // Events may still be waiting in the writer, and reading without this would miss them.
  SaveWriter::Flush();
  std::vector<Json> out;
  const auto text = ReadFile(DataFolder::File(name));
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
    // The sink is a member of the fixture, so Analytics must let go of its address before the
    // fixture is destroyed.
    Analytics::RemoveSink(&file);
    Analytics::memory().Clear();
    // The fault is global and would otherwise make writes fail in the next test.
    SetWriteFault(WriteFault::None);
  }
  TestWorld tw;
  // Room for about three short lines.
  JsonLinesAnalyticsSink file{3 * 80};
};

TEST_F(AnalyticsTest, events_reach_memory_and_the_file_with_parameters_time_and_session) {
  Analytics::AddSink(&file);
  Analytics::LogEvent("impressionCall");
  Analytics::LogEvent("ad_impression", {{"ad_platform", std::string("AppLovin")},
                                        {"value", 0.25},
                                        {"currency", std::string("USD")}});
  EXPECT_EQ(Analytics::memory().Count("impressionCall"), 1);
  const AnalyticsEvent* e = Analytics::memory().Last("ad_impression");
  ASSERT_TRUE(e);
  ASSERT_EQ(e->params.size(), 3u);
  // Parameters keep the order they were given in, so index 1 is "value", and it stays a double.
  EXPECT_EQ(std::get<double>(e->params[1].value), 0.25);

  const auto lines = FileLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "impressionCall");
  // An event logged without parameters leaves the key out altogether.
  EXPECT_FALSE(lines[0].contains("params"));
  EXPECT_EQ(lines[1]["params"].dump(),
            R"({"ad_platform":"AppLovin","value":0.25,"currency":"USD"})");
  EXPECT_EQ(lines[1]["time"].get<std::string>().size(), 19u);
  // One session for the whole run of the game, 16 hex digits.
  const std::string session = lines[0]["session"].get<std::string>();
  EXPECT_EQ(session.size(), 16u);
  EXPECT_EQ(lines[1]["session"], session);
  EXPECT_EQ(session, Analytics::sessionId());
}

TEST_F(AnalyticsTest, a_full_file_rotates_and_keeps_a_torn_last_line_readable) {
  // The second line has neither closing brace nor newline, as if writing had stopped midway. The
  // sink must start a new line before adding "a", or the two would merge and only 2 lines would be
  // found instead of 3.
  ASSERT_TRUE(AtomicWriteFile(DataFolder::File(JsonLinesAnalyticsSink::kFileName),
                              "{\"event\":\"old\"}\n{\"event\":\"torn"));
  Analytics::AddSink(&file);
  Analytics::LogEvent("a");
  auto lines = FileLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["event"], "old");
  EXPECT_EQ(lines[2]["event"], "a");
  // These push the file past its 240 bytes. Old, torn, a, b, c and d make the 6 lines counted
  // below over both files.
  for (const char* n : {"b", "c", "d"}) Analytics::LogEvent(n);
  lines = FileLines();
  const auto rotated = FileLines("analytics.1.jsonl");
  ASSERT_FALSE(rotated.empty());
  EXPECT_EQ(rotated[0]["event"], "old");  // the full file moved aside whole
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()["event"], "d");
  // Nothing lost across the two files, nothing past the limit in either.
  EXPECT_EQ(rotated.size() + lines.size(), 6u);
  EXPECT_LE(ReadFile(DataFolder::File(JsonLinesAnalyticsSink::kFileName))->size(), 240u);
}

TEST_F(AnalyticsTest, a_failed_write_loses_no_event_and_lands_once_writing_works) {
  Analytics::AddSink(&file);
  // Makes the flush fail with both events waiting. They must stay queued, so that the later flush
  // inside FileLines writes a, b and c in order and without repeats.
  SetWriteFault(WriteFault::Rename);
  Analytics::LogEvent("a");
  Analytics::LogEvent("b");
  EXPECT_FALSE(SaveWriter::Flush());
  EXPECT_GE(tw.logs().ErrorCount(), 1);
  SetWriteFault(WriteFault::None);
  Analytics::LogEvent("c");
  const auto lines = FileLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["event"], "a");
  EXPECT_EQ(lines[2]["event"], "c");
}

TEST_F(AnalyticsTest, collection_off_keeps_events_from_the_sinks_but_the_game_still_logs) {
  Analytics::AddSink(&file);
  // The switch stops delivery to the added sink but not to memory, which is why "while_off" is
  // counted there and absent from the file. Turning it on again does not send the held-back event
  // later.
  Analytics::SetAnalyticsCollectionEnabled(false);
  Analytics::LogEvent("while_off");
  Analytics::SetAnalyticsCollectionEnabled(true);
  Analytics::LogEvent("while_on");
  EXPECT_EQ(Analytics::memory().Count("while_off"), 1);
  const auto lines = FileLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["event"], "while_on");
}

TEST_F(AnalyticsTest, the_dependency_answer_comes_on_the_main_loop_never_inside_the_call) {
  struct Case {
    DependencyStatus set;
    DependencyStatus expected;
  };
  for (const Case& c :
       {Case{DependencyStatus::Available, DependencyStatus::Available},
        Case{DependencyStatus::UnavailableMissing, DependencyStatus::UnavailableMissing}}) {
    Analytics::SetDependencyStatus(c.set);
    std::optional<DependencyStatus> got;
    Analytics::CheckAndFixDependenciesAsync([&](DependencyStatus s) { got = s; });
    // Still empty here: a caller can finish its own setup before the answer comes with the next
    // frame.
    EXPECT_FALSE(got);
    tw.StepFrames(1);
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, c.expected);
  }
  EXPECT_EQ(Analytics::DefaultInstance().name, "[DEFAULT]");
}

TEST_F(AnalyticsTest, attribution_records_its_start_and_answers_later) {
  Attribution::SetAnswers(7, 0, {{"network", "Organic"}});
  // -1 means not answered yet; 7, the first value given to SetAnswers, is the code the start call
  // back must receive.
  int started = -1;
  Attribution::PreInit("0123456789abcdef");
  Attribution::Init("0123456789abcdef", {}, {}, nullptr, [&](int code) { started = code; });
  EXPECT_EQ(started, -1);
  tw.StepFrames(1);
  EXPECT_EQ(started, 7);
  // The same key went to both PreInit and Init, yet one entry is recorded.
  ASSERT_EQ(Attribution::initKeys().size(), 1u);
  ASSERT_TRUE(Attribution::lastConfig());
}

}  // namespace
}  // namespace tv::test
