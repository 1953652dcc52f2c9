// The fault suite: the game killed while it saves, a full disk, files that are not files, two
// copies on one data folder, and damaged profile entries. Small enough for every CI run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include "app/qa/QaScriptPlayer.h"
#include "content/ContentData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/io/Application.h"
#include "engine/io/DataFolder.h"
#include "engine/io/FileUtil.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/SaveWriter.h"
#include "game/profile/PlayerInventory.h"
#include "platform/securestore/SecureStore.h"
#include "tests/testkit/TestWorld.h"

namespace tv::test {
namespace {
namespace fs = std::filesystem;

constexpr const char* kCash = "HD_CKENC";

std::string Bytes(const fs::path& p) { return ReadFile(p, 1u << 30).value_or("<none>"); }

// Moved-aside files of any kind in the folder.
std::vector<std::string> Aside(const fs::path& dir) {
  std::vector<std::string> out;
  for (auto& e : fs::directory_iterator(dir)) {
    const std::string n = e.path().filename().string();
    for (const char* mark : {".corrupt-", ".keylost-", ".damaged-"})
      if (n.find(mark) != std::string::npos) out.push_back(n);
  }
  return out;
}

std::unique_ptr<SecureStore> OpenStore(const fs::path& dir) {
  return std::make_unique<SecureStore>(dir / "profile.store",
                                       std::make_unique<FileKeyProvider>(dir / "profile.key"));
}

class FaultSuite : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetStderr(false);
    alarm(60);  // a hang (a read that blocks) fails the run instead of stalling CI
  }
  void TearDown() override {
    alarm(0);
    // These tests run bare worlds, not a host, so what a host resets between worlds (the open
    // profile store above all) is reset here; otherwise the next test plays on this one's files.
    RunStaticResets(StaticScope::World);
    SaveWriter::Finish();
    DataFolder::Release();
    Debug::SetStderr(true);
  }
  // A child process playing the game on `dir`: each frame the cash goes up by one (through the
  // profile component, as the game earns it) and a preference follows. After each frame whose
  // writes are all on disk it reports the cash on `fd`. Never returns.
  [[noreturn]] static void EarnForever(const fs::path& dir, int fd) {
    DataFolder::Set(dir);
    ManualClock clock;
    auto world = std::make_unique<World>(&clock);
    GameObject* go = GameObject::Create("Profile");
    auto* inv = go->AddComponent<PlayerInventory>();
    for (;;) {
      const int cash = inv->UpdateCash(1);
      PlayerPrefs::SetInt("earned", cash);
      clock.Advance(1.0 / 60);
      world->Frame();
      // A frame of a real game lasts ~16 ms: by then the writer has the frame's saves on disk.
      bool saved = false;
      for (int i = 0; i < 80 && !saved; ++i) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        saved = SecureStore::Default().saved() && PlayerPrefs::IsSaved();
      }
      if (saved) {
        if (::write(fd, &cash, sizeof cash) < 0) _exit(3);
      }
    }
  }
  TempDir dir;
};

TEST_F(FaultSuite, killed_at_any_moment_the_game_never_loses_a_confirmed_value) {
  std::mt19937 rng(2024);
  int lastConfirmed = 0;
  for (int kill = 0; kill < 16; ++kill) {
    SCOPED_TRACE(kill);
    SaveWriter::Finish();  // no thread of ours across the fork
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      EarnForever(dir.path(), fds[1]);
    }
    ::close(fds[1]);
    // Kill after a varied number of confirmations, a varied moment after the last one: in the
    // middle of a frame, of an fsync, of a rename.
    const int waitFor = std::uniform_int_distribution<int>(1, 12)(rng);
    for (int seen = 0; seen < waitFor;) {
      int v = 0;
      if (::read(fds[0], &v, sizeof v) != sizeof v) break;
      lastConfirmed = std::max(lastConfirmed, v);
      ++seen;
    }
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Confirmations still in the pipe were on disk before the kill too.
    int v = 0;
    while (::read(fds[0], &v, sizeof v) == sizeof v) lastConfirmed = std::max(lastConfirmed, v);
    ::close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << status;

    // A fresh reader.
    auto store = OpenStore(dir.path());
    EXPECT_GE(store->GetInt(kCash), lastConfirmed);
    store.reset();
    DataFolder::Set(dir.path());
    PlayerPrefs::Load();
    EXPECT_GE(PlayerPrefs::GetInt("earned"), lastConfirmed);
    PlayerPrefs::Reset();
    DataFolder::Release();
    EXPECT_TRUE(Aside(dir.path()).empty()) << Aside(dir.path())[0];
  }
  EXPECT_GT(lastConfirmed, 16);
}

TEST_F(FaultSuite,
       a_full_disk_keeps_changes_in_memory_says_so_briefly_and_saves_once_space_returns) {
  if (::geteuid() != 0) GTEST_SKIP() << "the full-disk run needs root to mount a small tmpfs";
  const fs::path mnt = dir.path() / "small";
  fs::create_directory(mnt);
  if (::mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=256k") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << ")";
  struct Unmount {
    fs::path p;
    ~Unmount() { ::umount2(p.c_str(), MNT_DETACH); }
  } unmount{mnt};
  SaveWriter::SetRetryDelays(0.002, 0.02);
  LogCapture logs;
  {
    DataFolder::Set(mnt);
    ManualClock clock;
    World world(&clock);
    auto* inv = GameObject::Create("Profile")->AddComponent<PlayerInventory>();
    inv->UpdateCash(5);
    PlayerPrefs::SetInt("Mode", 1);
    world.Frame();
    ASSERT_TRUE(SecureStore::Default().Flush());

    {  // fill the disk
      std::ofstream fill(mnt / "filler", std::ios::binary);
      const std::string block(4096, 'x');
      while (fill.write(block.data(), block.size())) {
      }
    }
    const int linesBefore = logs.ErrorCount();
    for (int frame = 0; frame < 300; ++frame) {  // five seconds of play, saving every frame
      inv->UpdateCash(1);
      PlayerPrefs::SetInt("Mode", frame);
      clock.Advance(1.0 / 60);
      world.Frame();
    }
    SaveWriter::Flush();
    EXPECT_FALSE(SecureStore::Default().saved());
    EXPECT_EQ(inv->GetCash(), 305);
    // A few lines for the whole episode, not one per save.
    EXPECT_LE(logs.ErrorCount() - linesBefore, 4);
    EXPECT_GE(logs.ErrorCount() - linesBefore, 1);

    fs::remove(mnt / "filler");  // space comes back while the game runs
    for (int i = 0; i < 500 && !(SecureStore::Default().saved() && PlayerPrefs::IsSaved()); ++i) {
      clock.Advance(1.0 / 60);
      world.Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(SecureStore::Default().saved());
    EXPECT_TRUE(PlayerPrefs::IsSaved());
    Application::NotifyQuit();
  }
  EXPECT_EQ(logs.Count("Quitting with an unsaved change"), 0);
  SaveWriter::SetRetryDelays(SaveWriter::kFirstRetrySeconds, SaveWriter::kMaxRetrySeconds);
  DataFolder::Release();
  EXPECT_EQ(OpenStore(mnt)->GetInt(kCash), 305);
  EXPECT_TRUE(Aside(mnt).empty());
}

TEST_F(FaultSuite, two_copies_on_one_folder_the_second_writes_nothing) {
  SaveWriter::Finish();
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {  // the first copy: plays, waits, saves once more and quits
    DataFolder::Set(dir.path());
    {
      ManualClock clock;
      World world(&clock);
      auto* inv = GameObject::Create("Profile")->AddComponent<PlayerInventory>();
      inv->UpdateCash(100);
      PlayerPrefs::SetInt("Mode", 1);
      world.Frame();
      PlayerPrefs::Save();
      SecureStore::Default().Flush();
      char c = 1;
      (void)!::write(ready[1], &c, 1);
      (void)!::read(done[0], &c, 1);
      inv->UpdateCash(50);
      PlayerPrefs::SetInt("Mode", 2);
      world.Frame();
      Application::NotifyQuit();
    }
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  const std::string store = Bytes(dir.path() / "profile.store");
  const std::string prefs = Bytes(dir.path() / "prefs.json");
  const std::string log = Bytes(dir.path() / "player.log");
  auto names = [&] {
    std::set<std::string> n;
    for (auto& e : fs::directory_iterator(dir.path())) n.insert(e.path().filename().string());
    return n;
  };
  const auto namesBefore = names();
  {
    LogCapture logs;
    DataFolder::Set(dir.path());
    EXPECT_TRUE(DataFolder::IsReadOnlyCopy());
    ManualClock clock;
    {
      World world(&clock);
      auto* inv = GameObject::Create("Profile")->AddComponent<PlayerInventory>();
      EXPECT_EQ(inv->GetCash(), 100);  // it sees the first copy's profile
      inv->UpdateCash(999);
      PlayerPrefs::SetInt("Mode", 7);
      for (int i = 0; i < 10; ++i) world.Frame();
      Application::NotifyPause(true);
      Application::NotifyQuit();
    }
    EXPECT_EQ(logs.Count("Another copy of the game"), 1);
    EXPECT_EQ(logs.Count("nother copy"), 1);  // said once, not once per file
    EXPECT_EQ(Bytes(dir.path() / "profile.store"), store);
    EXPECT_EQ(Bytes(dir.path() / "prefs.json"), prefs);
    EXPECT_EQ(Bytes(dir.path() / "player.log"), log);
    EXPECT_EQ(names(), namesBefore);  // not even a temp or lock file
    DataFolder::Release();
  }
  (void)!::write(done[1], &c, 1);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(OpenStore(dir.path())->GetInt(kCash), 150);  // the first copy's, never rolled back
  DataFolder::Set(dir.path());
  PlayerPrefs::Load();
  EXPECT_EQ(PlayerPrefs::GetInt("Mode"), 2);
  PlayerPrefs::Reset();
  EXPECT_TRUE(Aside(dir.path()).empty());
}

// What stands where a file should be.
enum class Special { Fifo, DevZero, Folder, Oversized };
const char* Name(Special s) {
  switch (s) {
    case Special::Fifo:
      return "a FIFO";
    case Special::DevZero:
      return "a link to /dev/zero";
    case Special::Folder:
      return "a folder";
    case Special::Oversized:
      return "an oversized file";
  }
  return "?";
}
void Make(const fs::path& p, Special s) {
  std::error_code ec;
  fs::remove_all(p, ec);
  switch (s) {
    case Special::Fifo:
      ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
      break;
    case Special::DevZero:
      fs::create_symlink("/dev/zero", p);
      break;
    case Special::Folder:
      fs::create_directory(p);
      break;
    case Special::Oversized: {
      // Sparse: big to the reader, nothing on the disk.
      int fd = ::open(p.c_str(), O_WRONLY | O_CREAT, 0600);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::ftruncate(fd, off_t{1} << 31), 0);
      ::close(fd);
      break;
    }
  }
}
bool StillThere(const fs::path& p, Special s) {
  std::error_code ec;
  switch (s) {
    case Special::Fifo:
      return fs::is_fifo(fs::symlink_status(p, ec));
    case Special::DevZero:
      return fs::is_symlink(fs::symlink_status(p, ec));
    case Special::Folder:
      return fs::is_directory(p, ec);
    case Special::Oversized:
      return fs::is_regular_file(p, ec);
  }
  return false;
}

TEST_F(FaultSuite, files_that_are_not_files_never_hang_flood_memory_or_get_written_over) {
  for (Special s : {Special::Fifo, Special::DevZero, Special::Folder, Special::Oversized}) {
    for (const char* file : {"profile.store", "profile.key", "prefs.json"}) {
      SCOPED_TRACE(std::string(file) + " is " + Name(s));
      for (auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
      if (std::string(file) == "profile.store") {  // a real key, so only the store is odd
        OpenStore(dir.path())->SetInt(kCash, 1);
        fs::remove(dir.path() / "profile.store");
      }
      Make(dir.path() / file, s);
      LogCapture logs;
      DataFolder::Set(dir.path());
      PlayerPrefs::Load();
      auto store = OpenStore(dir.path());
      store->SetInt(kCash, 42);
      PlayerPrefs::SetInt("Mode", 3);
      PlayerPrefs::Save();
      store->Flush();
      EXPECT_EQ(store->GetInt(kCash), 42);  // plays on
      EXPECT_EQ(PlayerPrefs::GetInt("Mode"), 3);
      EXPECT_GE(logs.ErrorCount(), 1);
      EXPECT_LE(logs.ErrorCount(), 3);
      const fs::path p = dir.path() / file;
      if (s == Special::Oversized) {
        // Too large to be ours: damaged, so moved aside (never deleted) and replaced.
        EXPECT_EQ(Aside(dir.path()).size(), 1u);
      } else {
        // Not a file: it may be someone's on purpose; left exactly as it is.
        EXPECT_TRUE(StillThere(p, s));
        EXPECT_TRUE(Aside(dir.path()).empty());
      }
      store.reset();
      PlayerPrefs::Reset();
      DataFolder::Release();
    }
    {
      SCOPED_TRACE(std::string("a QA script is ") + Name(s));
      Make(dir.path() / "script.qa", s);
      std::ostringstream out;
      qa::QaOptions o;
      o.out = &out;
      o.logToStderr = false;
      qa::QaScriptPlayer player(o);
      EXPECT_EQ(player.RunFile(dir.path() / "script.qa"), qa::QaScriptPlayer::kError);
      EXPECT_NE(out.str().find("cannot read the script"), std::string::npos) << out.str();
    }
    {
      SCOPED_TRACE(std::string("a content data file is ") + Name(s));
      const fs::path content = dir.path() / "content";
      fs::create_directories(content / "data");
      Make(content / "data" / "profile.json", s);
      ::setenv("TARVOLO_CONTENT_DIR", content.c_str(), 1);
      LogCapture logs;
      const auto j = LoadContentData("profile.json");
      ::unsetenv("TARVOLO_CONTENT_DIR");
      EXPECT_TRUE(j.is_object() && j.empty());
      EXPECT_EQ(logs.ErrorCount(), 1);
    }
  }
}

TEST_F(FaultSuite, damaged_entries_are_kept_as_evidence_before_anything_is_written_over_them) {
  // A store of three entries to damage in different ways.
  {
    auto s = OpenStore(dir.path());
    s->SetInt(kCash, 5000);
    s->SetInt("HD_SKENC", 77);
    s->SetString("HD_LKENC", "en");
  }
  const fs::path storePath = dir.path() / "profile.store";
  const std::string good = Bytes(storePath);
  const auto parsed = ParseStoreFile(good);
  ASSERT_TRUE(parsed);
  struct Case {
    const char* what;
    std::function<std::string()> damage;
    int survivors;      // entries of the three still read
    const char* aside;  // the kind of moved-aside file, or null when none is due
  };
  const Case cases[] = {
      {"one flipped byte in an entry",
       [&] {
         std::string f = good;
         f[parsed->entries[0].offset + kStoreEntryFixedBytes + 2] ^= 0x10;
         return f;
       },
       2, "damaged"},
      {"a thousand junk entries beside the good ones",
       [&] {
         StoreFileContents c = *parsed;
         std::mt19937 rng(7);
         for (int i = 0; i < 1000; ++i) {
           StoreFileEntry e;
           for (auto& b : e.name) b = static_cast<unsigned char>(rng());
           for (auto& b : e.nonce) b = static_cast<unsigned char>(rng());
           e.box.assign(24, static_cast<char>(rng()));
           c.entries.push_back(e);
         }
         return SerializeStoreFile(c);
       },
       3, "damaged"},
      {"the file cut short", [&] { return good.substr(0, good.size() - 5); }, 0, "corrupt"},
      {"the key check damaged",
       [&] {
         std::string f = good;
         f[10] ^= 0x01;
         return f;
       },
       3, "damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (auto& e : fs::directory_iterator(dir.path()))
      if (e.path().filename().string().find('-') != std::string::npos) fs::remove(e.path());
    // Without the copy a sound start keeps: what is lost stays lost (the store's own tests cover
    // the copy).
    SaveWriter::Flush();
    fs::remove(dir.path() / "profile.store.backup");
    const std::string damaged = c.damage();
    { std::ofstream(storePath, std::ios::binary | std::ios::trunc) << damaged; }
    LogCapture logs;
    auto s = OpenStore(dir.path());
    EXPECT_EQ(logs.ErrorCount(), 1);  // one summary line, however many entries
    const int survivors = (s->GetInt(kCash, -1) == 5000) + (s->GetInt("HD_SKENC", -1) == 77) +
                          (s->GetString("HD_LKENC", "") == "en");
    EXPECT_EQ(survivors, c.survivors);
    EXPECT_EQ(logs.ErrorCount(), 1);  // reading the lost entries adds nothing
    // Before anything is written, the whole damaged file is there to look at.
    const auto aside = Aside(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(aside[0].find(std::string(".") + c.aside + "-"), std::string::npos) << aside[0];
    EXPECT_EQ(Bytes(dir.path() / aside[0]), damaged);
    s->SetInt(kCash, 6000);
    s.reset();
    EXPECT_EQ(Bytes(dir.path() / aside[0]), damaged);  // the save did not touch it
    EXPECT_EQ(OpenStore(dir.path())->GetInt(kCash), 6000);
    std::ofstream(storePath, std::ios::binary | std::ios::trunc) << good;
  }
}

}  // namespace
}  // namespace tv::test
