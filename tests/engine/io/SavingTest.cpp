// Saving under trouble: the writer thread, the data folder lock, the error limiter, the log file's
// size limit, and files that are not what they should be.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <thread>

#include "engine/io/Json.h"
#include "engine/io/SaveWriter.h"
#include "tests/engine/io/IoFixtures.h"

namespace tv {
namespace {
namespace fs = std::filesystem;

using SavingTest = testing::TempDataFolder;

std::string Text(const fs::path& p) { return ReadFile(p).value_or("<none>"); }

TEST_F(SavingTest, the_writer_keeps_the_newest_snapshot_and_never_an_older_one_over_it) {
  auto status = std::make_shared<SaveStatus>();
  const fs::path file = dir / "f.txt";
  for (uint64_t g = 1; g <= 200; ++g)
    SaveWriter::Submit(file, std::to_string(g), g, status, "test file");
  // An older snapshot arriving late (a slow caller) is dropped.
  SaveWriter::Submit(file, "7", 7, status, "test file");
  ASSERT_TRUE(SaveWriter::Flush());
  EXPECT_EQ(Text(file), "200");
  EXPECT_EQ(status->written, 200u);
}

TEST_F(SavingTest, every_writer_has_its_own_temp_file) {
  // A temp file that another copy is half-way through must never be the one we write into.
  const fs::path file = dir / "prefs.json";
  std::ofstream(dir / "prefs.json.tmp") << "{\"other copy\": ";
  ASSERT_TRUE(AtomicWriteFile(file, "{}\n"));
  EXPECT_EQ(Text(file), "{}\n");
  EXPECT_EQ(Text(dir / "prefs.json.tmp"), "{\"other copy\": ");
  // Many writers at once: every result is one whole document.
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t)
    writers.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) AtomicWriteFile(file, std::string(1000 + t, 'a' + t));
    });
  for (auto& w : writers) w.join();
  const std::string got = Text(file);
  ASSERT_GE(got.size(), 1000u);
  EXPECT_EQ(got, std::string(got.size(), got[0]));
}

TEST_F(SavingTest, repeated_errors_give_the_first_line_then_a_count_every_window) {
  double now = 0;
  Debug::SetLimiterClock([&] { return now; });
  testing::LogCapture log;
  for (int i = 0; i < 1000; ++i) {
    Debug::LogErrorLimited("disk", "Cannot write x: No space left on device");
    now += 0.001;  // a second in all
  }
  EXPECT_EQ(log.errors.size(), 1u);
  now = Debug::kRepeatSeconds + 0.5;
  Debug::LogErrorLimited("disk", "Cannot write x: No space left on device");
  ASSERT_EQ(log.errors.size(), 2u);
  EXPECT_NE(log.errors[1].find("repeated 999 more times"), std::string::npos) << log.errors[1];
  Debug::LogErrorLimited("disk", "Cannot write x: No space left on device");
  Debug::LogErrorLimited("other", "another problem");  // its own count
  EXPECT_EQ(log.errors.size(), 3u);
  Debug::FlushLimited();  // quit: the pending count goes out
  ASSERT_EQ(log.errors.size(), 4u);
  EXPECT_NE(log.errors[3].find("repeated 1 more time"), std::string::npos) << log.errors[3];
  Debug::SetLimiterClock(nullptr);
}

TEST_F(SavingTest, the_log_file_is_rotated_at_its_size_limit) {
  Debug::SetStderr(false);
  Debug::SetLogFileLimit(4096);
  Debug::OpenLogFile(dir / "player.log");
  for (int i = 0; i < 1000; ++i)
    Debug::Log("a line of about forty characters, number " + std::to_string(i));
  Debug::OpenLogFile({});
  Debug::SetLogFileLimit(Debug::kDefaultLogFileLimit);
  Debug::SetStderr(true);
  EXPECT_LE(fs::file_size(dir / "player.log"), 4096u + 100);
  EXPECT_LE(fs::file_size(dir / "player.log.1"), 4096u + 100);
  EXPECT_NE(Text(dir / "player.log").find("number 999"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "player.log.2"));
}

TEST_F(SavingTest, a_second_copy_on_the_folder_says_so_once_and_writes_nothing) {
  // The first copy's lock, from another open file as another process would hold it.
  DataFolder::Release();
  int other = ::open((dir / "tarvolo.lock").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  std::ofstream(dir / "prefs.json") << R"({"version":1,"entries":{"Mode":{"t":"int","v":3}}})";
  const std::string before = Text(dir / "prefs.json");
  std::ofstream(dir / "player.log") << "the first copy's log\n";

  testing::LogCapture log;
  DataFolder::Set(dir);
  EXPECT_TRUE(DataFolder::IsReadOnlyCopy());
  EXPECT_EQ(log.errors.size(), 1u);
  PlayerPrefs::Load();
  EXPECT_EQ(PlayerPrefs::GetInt("Mode"), 3);  // it reads what is there
  PlayerPrefs::SetInt("Mode", 9);
  PlayerPrefs::SaveIfDirty();
  PlayerPrefs::Save();
  SaveWriter::Flush();
  EXPECT_EQ(PlayerPrefs::GetInt("Mode"), 9);  // plays on in memory
  EXPECT_EQ(Text(dir / "prefs.json"), before);
  EXPECT_EQ(Text(dir / "player.log"), "the first copy's log\n");
  EXPECT_EQ(log.errors.size(), 1u);

  // Once the first copy is gone the next start owns the folder again.
  ::close(other);
  DataFolder::Set(dir);
  EXPECT_FALSE(DataFolder::IsReadOnlyCopy());
}

TEST_F(SavingTest, files_that_are_not_regular_files_are_refused_without_blocking) {
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir / "zero");
  fs::create_directory(dir / "folder");
  { std::ofstream(dir / "big") << std::string(5000, 'x'); }
  struct Case {
    const char* name;
    ReadStatus want;
  } cases[] = {
      {"fifo", ReadStatus::NotAFile},   {"zero", ReadStatus::NotAFile},
      {"folder", ReadStatus::NotAFile}, {"big", ReadStatus::TooLarge},
      {"missing", ReadStatus::Missing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FileRead r = ReadRegularFile(dir / c.name, 4096);
    EXPECT_EQ(r.status, c.want);
    EXPECT_TRUE(r.data.empty());
  }
  EXPECT_EQ(ReadRegularFile(dir / "big", 5000).data.size(), 5000u);
}

TEST_F(SavingTest, preferences_that_cannot_be_read_are_left_alone_and_never_overwritten) {
  // As root a mode of 0 does not stop a read, so permissions are shown by a folder and a FIFO in
  // the file's place, which read the same way: "cannot be read now", never "damaged".
  const fs::path file = dir / "prefs.json";
  for (int kind = 0; kind < 2; ++kind) {
    SCOPED_TRACE(kind);
    std::error_code ec;
    fs::remove_all(file, ec);
    if (kind == 0)
      fs::create_directory(file);
    else
      ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    testing::LogCapture log;
    PlayerPrefs::Reset();
    PlayerPrefs::Load();
    PlayerPrefs::SetInt("cash", 5);
    PlayerPrefs::Save();
    EXPECT_EQ(PlayerPrefs::GetInt("cash"), 5);
    EXPECT_TRUE(kind == 0 ? fs::is_directory(file) : fs::is_fifo(file));
    EXPECT_TRUE(FilesStartingWith("prefs.json.corrupt-").empty());
    ASSERT_EQ(log.errors.size(), 1u);  // what is wrong, and that changes stay in memory
    EXPECT_NE(log.errors[0].find("never written over"), std::string::npos) << log.errors[0];
  }
  if (::geteuid() != 0) {
    fs::remove_all(file);
    std::ofstream(file) << R"({"version":1,"entries":{"cash":{"t":"int","v":100}}})";
    ::chmod(file.c_str(), 0);
    PlayerPrefs::Reset();
    PlayerPrefs::Load();
    PlayerPrefs::SetInt("other", 1);
    PlayerPrefs::Save();
    ::chmod(file.c_str(), 0600);
    EXPECT_TRUE(FilesStartingWith("prefs.json.corrupt-").empty());
    PlayerPrefs::Reset();
    PlayerPrefs::Load();
    EXPECT_EQ(PlayerPrefs::GetInt("cash"), 100);  // back once access is
  }
}

}  // namespace
}  // namespace tv
