/*
 * Takes the preference store through full life cycles: set values, save, drop the memory, and read
 * prefs.json again. The store is static state, which the fixture resets around each test along
 * with the data folder and the write fault. Each value is kept with its type, in memory and in the
 * file, so a lookup has to match both key and type. SaveIfDirty passes its work to a writer
 * thread, so tests that inspect the file after it flush that thread first. Injected faults and
 * hand-written files cover failing disks and damaged data.
 */
#include "engine/io/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "engine/io/FileUtil.h"
#include "engine/io/Json.h"
#include "engine/io/SaveWriter.h"
#include "tests/engine/io/IoFixtures.h"

namespace tv {
namespace {

using PlayerPrefsTest = testing::TempDataFolder;

// Stands in for ending and starting the program: Reset drops the values in memory, so whatever is
// read afterwards must have come from the file.
void Restart() {
  PlayerPrefs::Reset();
  PlayerPrefs::Load();
}

// The end of a frame, and the moment the writer thread has had to write what it was handed.
void EndOfFrameSaved() {
  // The order matters: the flush can only wait for a snapshot that has already been handed over.
  PlayerPrefs::SaveIfDirty();
  SaveWriter::Flush();
}

void WriteText(const std::filesystem::path& p, const std::string& text) {
  // Binary mode keeps the bytes as given. The temporary stream closes at the end of this
  // statement, so the text is in the file before the caller loads it.
  std::ofstream(p, std::ios::binary) << text;
}

TEST_F(PlayerPrefsTest, values_survive_a_restart_with_their_types) {
  PlayerPrefs::SetInt("Mode", 2);
  PlayerPrefs::SetFloat("Volume", 0.1f);
  PlayerPrefs::SetString("LastClaimed", "2026-01-01 12:00:00 \"q\" \xC3\xA9");
  PlayerPrefs::SetFloat("Whole", 3.0f);  // a float with an integral value stays a float
  PlayerPrefs::Save();
  Restart();

  EXPECT_EQ(PlayerPrefs::GetInt("Mode"), 2);
  EXPECT_EQ(PlayerPrefs::GetFloat("Volume"), 0.1f);  // exactly, not 0.1 read back as a double
  EXPECT_EQ(PlayerPrefs::GetString("LastClaimed"), "2026-01-01 12:00:00 \"q\" \xC3\xA9");
  EXPECT_EQ(PlayerPrefs::GetFloat("Whole", -1), 3.0f);
  // The stored type decides, not the value: 3.0 would fit an int, yet the int lookup gives the
  // default.
  EXPECT_EQ(PlayerPrefs::GetInt("Whole", -1), -1);
}

TEST_F(PlayerPrefsTest, reading_a_key_as_another_type_gives_the_default) {
  PlayerPrefs::SetInt("i", 1);
  PlayerPrefs::SetFloat("f", 1.5f);
  PlayerPrefs::SetString("s", "7");
  // Expected results per key. The values -1, -1.0f and "def" are the defaults passed below, so
  // they mark the lookups whose type does not match.
  struct Case {
    const char* key;
    int asInt;
    float asFloat;
    std::string asString;
  };
  const Case cases[] = {
      {"i", 1, -1.0f, "def"},
      {"f", -1, 1.5f, "def"},
      {"s", -1, -1.0f, "7"},
      {"missing", -1, -1.0f, "def"},
  };
  // The first pass reads the values as set in memory, the second reads them after a save and
  // reload, so both must apply the same type rule.
  for (int pass = 0; pass < 2; ++pass) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.key) + (pass ? " after restart" : ""));
      EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.asInt);
      EXPECT_EQ(PlayerPrefs::GetFloat(c.key, -1.0f), c.asFloat);
      EXPECT_EQ(PlayerPrefs::GetString(c.key, "def"), c.asString);
    }
    PlayerPrefs::Save();
    Restart();
  }
  // Defaults when none is passed.
  EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
  EXPECT_EQ(PlayerPrefs::GetFloat("missing"), 0.0f);
  EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
}

TEST_F(PlayerPrefsTest, setting_a_key_to_another_type_replaces_it) {
  PlayerPrefs::SetInt("k", 5);
  // The key holds one value at a time. After this call the int 5 is gone, and an int lookup gives
  // the default rather than the old number.
  PlayerPrefs::SetString("k", "five");
  PlayerPrefs::Save();
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("k"), "five");
}

TEST_F(PlayerPrefsTest, file_keeps_type_tags_and_first_set_order) {
  PlayerPrefs::SetString("zeta", "z");
  PlayerPrefs::SetInt("alpha", 1);
  PlayerPrefs::SetFloat("mid", 2.5f);
  PlayerPrefs::SetString("zeta", "z2");  // changing a value keeps its place
  PlayerPrefs::Save();

  auto j = LoadJsonFile(dir / "prefs.json");
  ASSERT_TRUE(j);
  // Reading the file as JSON rather than through the store shows the order and tags on disk, which
  // the getters would hide.
  const Json& e = (*j)["entries"];
  std::vector<std::string> keys;
  for (auto& [k, v] : e.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));
  EXPECT_EQ(e["alpha"], Json::parse(R"({"t":"int","v":1})"));
  EXPECT_EQ(e["mid"]["t"], "float");
  EXPECT_EQ(e["zeta"]["v"], "z2");
}

TEST_F(PlayerPrefsTest, extreme_values_round_trip) {
  // JSON has no number form for infinity or NaN, so these values show that the file format carries
  // them some other way.
  const float inf = std::numeric_limits<float>::infinity();
  PlayerPrefs::SetInt("min", std::numeric_limits<int>::min());
  PlayerPrefs::SetInt("max", std::numeric_limits<int>::max());
  PlayerPrefs::SetFloat("inf", inf);
  PlayerPrefs::SetFloat("ninf", -inf);
  PlayerPrefs::SetFloat("nan", std::nanf(""));
  PlayerPrefs::SetFloat("tiny", std::numeric_limits<float>::denorm_min());
  PlayerPrefs::SetString("empty", "");
  PlayerPrefs::Save();
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(PlayerPrefs::GetInt("max"), std::numeric_limits<int>::max());
  EXPECT_EQ(PlayerPrefs::GetFloat("inf"), inf);
  EXPECT_EQ(PlayerPrefs::GetFloat("ninf"), -inf);
  // NaN compares unequal even to itself, so an equality check would fail on a correct result.
  EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
  EXPECT_EQ(PlayerPrefs::GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
  // An empty string is a stored value, not a missing key. The lookup below passes "x" so that
  // falling back to the default would be noticed.
  EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
  EXPECT_EQ(PlayerPrefs::GetString("empty", "x"), "");
}

TEST_F(PlayerPrefsTest, crash_during_a_write_keeps_the_previous_file) {
  PlayerPrefs::SetInt("cash", 100);
  PlayerPrefs::Save();

  PlayerPrefs::SetInt("cash", 999);
  PlayerPrefs::SetString("new", "x");
  // The fault interrupts the save after the temporary file is written, so the 999 never replaces
  // the 100 in prefs.json.
  SetWriteFault(WriteFault::CrashAfterTempWrite);
  PlayerPrefs::Save();
  // Dropped while the fault is still set, so that no snapshot holding 999 is left to be written
  // once writing works again.
  SaveWriter::DropPending();
  SetWriteFault(WriteFault::None);
  Restart();  // the process died: memory is gone, the leftover temp file is not read

  EXPECT_EQ(PlayerPrefs::GetInt("cash"), 100);
  EXPECT_FALSE(PlayerPrefs::HasKey("new"));
  // And the next save over the leftover temp file works.
  PlayerPrefs::SetInt("cash", 5);
  PlayerPrefs::Save();
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("cash"), 5);
}

TEST_F(PlayerPrefsTest, corrupt_file_gives_defaults_one_log_line_and_a_moved_aside_copy) {
  // In order: text cut off midway, an empty file, valid JSON that is not an object, entries of the
  // wrong kind, and binary bytes. The last one passes its length of 4 because the zero byte would
  // otherwise end the string after two bytes.
  const std::string contents[] = {"{\"entries\": {\"cash\": ", "", "[1,2,3]",
                                  "{\"version\":1,\"entries\":[]}",
                                  std::string("\xff\xfe\0\x01", 4)};
  for (const std::string& text : contents) {
    SCOPED_TRACE(::testing::PrintToString(text));
    // The prefix also matches the copy moved aside in the previous round, so the count of one
    // below belongs to this round alone. The list is built before the first removal, so no
    // directory is changed while it is being walked.
    for (auto& p : FilesStartingWith("prefs.json")) std::filesystem::remove(p);
    WriteText(dir / "prefs.json", text);

    testing::LogCapture log;
    // Reset comes first because the previous round left cash set in memory.
    PlayerPrefs::Reset();
    PlayerPrefs::Load();
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_FALSE(PlayerPrefs::HasKey("cash"));
    EXPECT_EQ(PlayerPrefs::GetInt("cash", 42), 42);

    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json"));
    auto aside = FilesStartingWith("prefs.json.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), text);  // the player's data is kept for a look later

    // Playing on writes a fresh, readable file.
    PlayerPrefs::SetInt("cash", 1);
    PlayerPrefs::Save();
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("cash"), 1);
  }
}

TEST_F(PlayerPrefsTest, unreadable_entries_are_skipped_and_the_rest_kept) {
  // Two good entries surround three bad ones, so loading must go on after a failure. 4294967296 is
  // 2^32, which would become 0 if it were cut to 32 bits instead of being refused.
  WriteText(dir / "prefs.json", R"({"version":1,"entries":{
    "good": {"t":"int","v":5},
    "wrongType": {"t":"int","v":"five"},
    "tooBig": {"t":"int","v":4294967296},
    "noType": {"v":1},
    "text": {"t":"string","v":"ok"}}})");
  testing::LogCapture log;
  PlayerPrefs::Load();
  // Three entries are bad but one line is logged: the report is per file, not per entry.
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(PlayerPrefs::GetInt("good"), 5);
  EXPECT_EQ(PlayerPrefs::GetString("text"), "ok");
  EXPECT_FALSE(PlayerPrefs::HasKey("wrongType"));
  EXPECT_FALSE(PlayerPrefs::HasKey("tooBig"));
  EXPECT_FALSE(PlayerPrefs::HasKey("noType"));
  // The original is kept aside even though part of it was readable, since the rewrite below no
  // longer holds the skipped entries.
  ASSERT_EQ(FilesStartingWith("prefs.json.corrupt-").size(), 1u);

  // The readable part is written back at the end of the frame.
  PlayerPrefs::SaveIfDirty();
  Restart();
  // The same capture is still running, so a count of one means the rewritten file loaded without a
  // new complaint.
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(PlayerPrefs::GetInt("good"), 5);
}

TEST_F(PlayerPrefsTest, writes_only_when_something_changed) {
  const auto file = dir / "prefs.json";
  EndOfFrameSaved();
  EXPECT_FALSE(std::filesystem::exists(file));  // nothing set yet: nothing written

  PlayerPrefs::SetInt("a", 1);
  EndOfFrameSaved();
  ASSERT_TRUE(std::filesystem::exists(file));

  // With the file gone, a needless write would show up as the file coming back.
  std::filesystem::remove(file);
  PlayerPrefs::SetInt("a", 1);  // same value: not a change
  EndOfFrameSaved();
  // An explicit save also writes nothing when there is no change.
  PlayerPrefs::Save();
  EXPECT_FALSE(std::filesystem::exists(file));

  // Deleting an absent key alters nothing, so it must not mark the store as changed.
  PlayerPrefs::DeleteKey("nothing-there");
  EndOfFrameSaved();
  EXPECT_FALSE(std::filesystem::exists(file));

  PlayerPrefs::SetInt("a", 2);
  EndOfFrameSaved();
  EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(PlayerPrefsTest, failed_write_keeps_values_and_is_retried_without_flooding_the_log) {
  PlayerPrefs::SetInt("cash", 10);
  SetWriteFault(WriteFault::Rename);
  testing::LogCapture log;
  // Each round waits for the writer, so failures really happen in frame after frame instead of
  // merging into one pending write.
  for (int frame = 0; frame < 200; ++frame) EndOfFrameSaved();
  // The first failure is logged; the retries that follow within the window are only counted.
  EXPECT_EQ(log.errors.size(), 1u);
  // The failed value still counts as unsaved, which is what lets a later save write it without
  // another SetInt.
  EXPECT_FALSE(PlayerPrefs::IsSaved());
  EXPECT_EQ(PlayerPrefs::GetInt("cash"), 10);

  SetWriteFault(WriteFault::None);
  PlayerPrefs::Save();  // pause or quit always tries
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("cash"), 10);
}

TEST_F(PlayerPrefsTest, delete_key_and_delete_all_persist) {
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetInt("b", 2);
  PlayerPrefs::SetInt("c", 3);
  PlayerPrefs::Save();
  // Removing a key has to count as a change, or the following save would skip the write and "b"
  // would return after the restart.
  PlayerPrefs::DeleteKey("b");
  PlayerPrefs::Save();
  Restart();
  EXPECT_TRUE(PlayerPrefs::HasKey("a"));
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
  EXPECT_TRUE(PlayerPrefs::HasKey("c"));

  PlayerPrefs::DeleteAll();
  PlayerPrefs::Save();
  Restart();
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_FALSE(PlayerPrefs::HasKey("c"));
}

TEST_F(PlayerPrefsTest, unsaved_changes_are_lost_on_reset_and_file_is_read_on_first_use) {
  PlayerPrefs::SetInt("kept", 1);
  PlayerPrefs::Save();
  PlayerPrefs::SetInt("lost", 2);
  PlayerPrefs::Reset();  // no Load: the first read loads the file
  EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("lost"));
}

}  // namespace
}  // namespace tv
