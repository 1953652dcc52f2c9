#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <thread>

#include "engine/io/FileUtil.h"
#include "engine/io/SaveWriter.h"
#include "platform/securestore/SecureStore.h"
#include "tests/testkit/TestWorld.h"

namespace tv {
namespace {
namespace fs = std::filesystem;

struct SecureStoreTest : ::testing::Test {
  test::TempDir dir;
  std::unique_ptr<test::LogCapture> logs = std::make_unique<test::LogCapture>();
  fs::path storePath = dir.path() / "profile.store";
  fs::path keyPath = dir.path() / "profile.key";
  fs::path backupPath = dir.path() / "profile.store.backup";

  SecureStoreTest() { Debug::SetStderr(false); }
  ~SecureStoreTest() override {
    SetWriteFault(WriteFault::None);
    Debug::SetStderr(true);
  }

  std::unique_ptr<SecureStore> Open() {
    return std::make_unique<SecureStore>(storePath, std::make_unique<FileKeyProvider>(keyPath));
  }
  static std::string Bytes(const fs::path& p) { return ReadFile(p).value_or(""); }
  static void Write(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
  }
  // As on a first start after an update: no copy of an earlier start to fall back on.
  void DropBackup() const {
    SaveWriter::Flush();
    fs::remove(backupPath);
  }
  // Files next to the store whose name starts with "profile.store.<what>-".
  std::vector<fs::path> Aside(const std::string& what) const {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir.path()))
      if (e.path().filename().string().rfind("profile.store." + what + "-", 0) == 0)
        out.push_back(e.path());
    return out;
  }
};

TEST_F(SecureStoreTest, values_of_every_type_survive_reopening) {
  const std::string longText(5000, 'x');
  {
    auto s = Open();
    s->SetInt("HD_CKENC", 123456);
    s->SetInt("negative", -42);
    s->SetInt("min", std::numeric_limits<int>::min());
    s->SetFloat("HD_CSS", 0.35f);
    s->SetFloat("tiny", -1e-30f);
    s->SetString("colour", "FF0080");
    s->SetString("empty", "");
    s->SetString("unicode", "Überholspur ✓");
    s->SetString("long", longText);
  }
  auto s = Open();
  EXPECT_FALSE(s->readOnly());
  EXPECT_EQ(s->GetInt("HD_CKENC"), 123456);
  EXPECT_EQ(s->GetInt("negative"), -42);
  EXPECT_EQ(s->GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(s->GetFloat("HD_CSS"), 0.35f);
  EXPECT_EQ(s->GetFloat("tiny"), -1e-30f);
  EXPECT_EQ(s->GetString("colour"), "FF0080");
  EXPECT_TRUE(s->HasKey("empty"));
  EXPECT_EQ(s->GetString("empty", "default"), "");
  EXPECT_EQ(s->GetString("unicode"), "Überholspur ✓");
  EXPECT_EQ(s->GetString("long"), longText);
  // Missing keys: the passed default, else 0 / 0.0 / "".
  EXPECT_FALSE(s->HasKey("nothing"));
  EXPECT_EQ(s->GetInt("nothing"), 0);
  EXPECT_EQ(s->GetInt("nothing", 7), 7);
  EXPECT_EQ(s->GetFloat("nothing"), 0.0f);
  EXPECT_EQ(s->GetFloat("nothing", 1.5f), 1.5f);
  EXPECT_EQ(s->GetString("nothing", "d"), "d");
  // A key read as another type than it was written is a caller's mistake: default, logged once.
  EXPECT_EQ(s->GetFloat("HD_CKENC", -1.0f), -1.0f);
  EXPECT_EQ(s->GetString("HD_CKENC", "d"), "d");
  EXPECT_EQ(logs->Count("holds another type"), 1);
  EXPECT_EQ(logs->ErrorCount(), 1);

  s->DeleteAll();
  EXPECT_FALSE(s->HasKey("HD_CKENC"));
  s.reset();
  EXPECT_EQ(Open()->entryCount(), 0u);
}

TEST_F(SecureStoreTest, file_shows_no_key_name_or_value_and_every_write_takes_a_fresh_nonce) {
  auto s = Open();
  s->SetInt("HD_CKENC", 987654321);
  s->SetString("Mustang(Clone)HD_CC", "FF0080");
  s->SetInt("HD_WBKENCMustang(Clone)", 1);
  ASSERT_TRUE(s->Flush());
  const std::string file = Bytes(storePath);
  ASSERT_FALSE(file.empty());
  for (std::string needle : {"HD_", "CKENC", "Mustang", "Clone", "FF0080", "987654321"})
    EXPECT_EQ(file.find(needle), std::string::npos) << needle;
  int v = 987654321;
  EXPECT_EQ(file.find(std::string(reinterpret_cast<const char*>(&v), 4)), std::string::npos);

  // The same value written again is enciphered anew: equal values do not show as equal bytes.
  s->SetInt("HD_CKENC", 1);
  s->SetInt("HD_CKENC", 987654321);
  ASSERT_TRUE(s->Flush());
  EXPECT_NE(Bytes(storePath), file);
  EXPECT_EQ(s->GetInt("HD_CKENC"), 987654321);
}

TEST_F(SecureStoreTest, key_is_made_once_owner_only_and_kept) {
  Open()->SetInt("a", 1);
  struct stat st {};
  ASSERT_EQ(::stat(keyPath.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const std::string key = Bytes(keyPath);
  ::chmod(keyPath.c_str(), 0644);
  auto s = Open();
  EXPECT_EQ(s->GetInt("a"), 1);
  EXPECT_EQ(Bytes(keyPath), key);
  ASSERT_EQ(::stat(keyPath.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);  // put back to owner-only
}

TEST_F(SecureStoreTest, a_flipped_byte_loses_only_that_entry_and_is_logged_once) {
  {
    auto s = Open();
    s->SetInt("HD_CKENC", 5000);
  }
  const auto cashName = ParseStoreFile(Bytes(storePath))->entries.at(0).name;
  {
    auto s = Open();
    s->SetInt("HD_SKENC", 77);
  }
  std::string file = Bytes(storePath);
  auto parsed = ParseStoreFile(file);
  ASSERT_TRUE(parsed);
  ASSERT_EQ(parsed->entries.size(), 2u);
  for (auto& e : parsed->entries)
    if (e.name == cashName) file[e.offset + kStoreEntryFixedBytes + 3] ^= 0x01;
  Write(storePath, file);
  DropBackup();

  logs->Clear();
  auto s = Open();
  EXPECT_EQ(s->GetInt("HD_CKENC", -1), -1);
  EXPECT_FALSE(s->HasKey("HD_CKENC"));
  EXPECT_EQ(s->GetInt("HD_CKENC", -1), -1);
  EXPECT_EQ(s->GetInt("HD_SKENC"), 77);
  EXPECT_EQ(logs->Count("failed authentication"), 1);
  EXPECT_TRUE(Aside("corrupt").empty());  // the rest of the profile stays where it is
  // A new value replaces the damaged entry for good.
  s->SetInt("HD_CKENC", 10);
  s.reset();
  logs->Clear();
  EXPECT_EQ(Open()->GetInt("HD_CKENC"), 10);
  EXPECT_EQ(logs->ErrorCount(), 0);
}

TEST_F(SecureStoreTest, an_unreadable_file_is_moved_aside_and_a_fresh_store_starts) {
  {
    auto s = Open();
    s->SetInt("HD_CKENC", 5000);
    s->SetString("x", "y");
  }
  const std::string good = Bytes(storePath);
  struct Case {
    const char* name;
    std::function<std::string(std::string)> damage;
  };
  const std::vector<Case> cases = {
      {"truncated by one byte", [](std::string f) { return f.substr(0, f.size() - 1); }},
      {"cut inside the header", [](std::string f) { return f.substr(0, 10); }},
      {"empty", [](std::string) { return std::string(); }},
      {"trailing byte", [](std::string f) { return f + '\0'; }},
      {"other magic", [](std::string f) { return f.replace(0, 1, "X"); }},
      {"unknown version", [](std::string f) { return f.replace(4, 1, "\x07"); }},
      {"entry count raised",
       [](std::string f) { return f.replace(kStoreHeaderBytes - 4, 1, "\x03"); }},
      {"not a store at all", [](std::string) { return std::string("{\"HD_CKENC\": 999999}"); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto& p : Aside("corrupt")) fs::remove(p);
    const std::string damaged = c.damage(good);
    Write(storePath, damaged);
    DropBackup();
    logs->Clear();
    auto s = Open();
    EXPECT_FALSE(s->readOnly());
    EXPECT_EQ(s->entryCount(), 0u);
    EXPECT_EQ(s->GetInt("HD_CKENC", -1), -1);
    EXPECT_TRUE(logs->Contains("profile store unreadable"));
    auto aside = Aside("corrupt");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(Bytes(aside[0]), damaged);  // kept for support, byte for byte
    s->SetInt("HD_CKENC", 1);
    s.reset();
    EXPECT_EQ(Open()->GetInt("HD_CKENC"), 1);
  }
}

// Each start that reads the file whole keeps a copy of it. Damage found at a later start then
// costs only the play since that start: a file that cannot be parsed is replaced by the copy,
// and an entry that fails authentication takes the copy's value while the rest stay current.
TEST_F(SecureStoreTest, damage_falls_back_on_the_copy_kept_at_the_last_sound_start) {
  Open()->SetInt("HD_CKENC", 5000);
  const StoreHash cashName = ParseStoreFile(Bytes(storePath))->entries.at(0).name;
  Open()->SetString("x", "y");
  const std::string atStart = Bytes(storePath);
  {
    auto s = Open();  // a sound start: the copy is kept
    ASSERT_TRUE(s->Flush());
    EXPECT_EQ(Bytes(backupPath), atStart);
    s->SetInt("HD_CKENC", 6000);  // the play of this session
    s->SetString("x", "z");
  }
  const std::string lastSaved = Bytes(storePath);
  ASSERT_TRUE(Open()->Flush());  // the copy now holds what was last saved
  ASSERT_EQ(Bytes(backupPath), lastSaved);

  struct Case {
    const char* name;
    std::function<std::string(std::string)> damage;
    int cash;
    const char* x;
  };
  const std::vector<Case> cases = {
      {"cut inside the header", [](std::string f) { return f.substr(0, 10); }, 5000, "y"},
      {"other magic", [](std::string f) { return f.replace(0, 1, "X"); }, 5000, "y"},
      {"the cash entry fails authentication",
       [&](std::string f) {
         const auto parsed = ParseStoreFile(f);
         for (auto& e : parsed->entries)
           if (e.name == cashName) f[e.offset + kStoreEntryFixedBytes + 3] ^= 0x01;
         return f;
       },
       5000, "z"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write(storePath, c.damage(lastSaved));
    Write(backupPath, atStart);
    logs->Clear();
    {
      auto s = Open();
      EXPECT_FALSE(s->readOnly());
      EXPECT_EQ(s->GetInt("HD_CKENC", -1), c.cash);
      EXPECT_EQ(s->GetString("x"), c.x);
      EXPECT_TRUE(
          logs->Contains("brought back from the copy kept at the start of the last session"));
      EXPECT_EQ(logs->ErrorCount(), 1);  // one line for the damage and what became of it
    }
    // Written back sound at once: the next start reads it without a word.
    logs->Clear();
    auto s = Open();
    EXPECT_EQ(s->GetInt("HD_CKENC", -1), c.cash);
    EXPECT_EQ(s->GetString("x"), c.x);
    EXPECT_EQ(logs->ErrorCount(), 0);
  }

  // A copy that is damaged too, or sealed with another key, is not used: a fresh profile starts.
  for (const bool otherKey : {false, true}) {
    SCOPED_TRACE(otherKey ? "copy of another install" : "copy damaged too");
    std::string copy = atStart.substr(0, 10);
    if (otherKey) {
      test::TempDir other;
      auto foreign = std::make_unique<SecureStore>(
          other.path() / "p", std::make_unique<FileKeyProvider>(other.path() / "k"));
      foreign->SetInt("HD_CKENC", 999999);
      ASSERT_TRUE(foreign->Flush());
      copy = Bytes(other.path() / "p");
    }
    Write(storePath, lastSaved.substr(0, 10));
    Write(backupPath, copy);
    logs->Clear();
    auto s = Open();
    EXPECT_EQ(s->entryCount(), 0u);
    EXPECT_TRUE(logs->Contains("starting a fresh profile"));
    EXPECT_FALSE(logs->Contains("brought back"));
  }
}

TEST_F(SecureStoreTest, a_value_moved_under_another_key_name_does_not_open) {
  {
    auto s = Open();
    s->SetInt("HD_CKENC", 5);
  }
  const auto cashName = ParseStoreFile(Bytes(storePath))->entries.at(0).name;
  {
    auto s = Open();
    s->SetInt("HD_SKENC", 999999);
  }
  auto parsed = ParseStoreFile(Bytes(storePath));
  ASSERT_TRUE(parsed);
  StoreFileEntry* cash = nullptr;
  StoreFileEntry* score = nullptr;
  for (auto& e : parsed->entries) (e.name == cashName ? cash : score) = &e;
  ASSERT_TRUE(cash && score);
  // The big score's box goes under the cash name.
  cash->nonce = score->nonce;
  cash->box = score->box;
  Write(storePath, SerializeStoreFile(*parsed));
  DropBackup();

  auto s = Open();
  EXPECT_EQ(s->GetInt("HD_CKENC", -1), -1);
  EXPECT_EQ(s->GetInt("HD_SKENC"), 999999);
  EXPECT_EQ(logs->Count("failed authentication"), 1);
}

TEST_F(SecureStoreTest, a_missing_or_foreign_key_is_reported_as_key_lost_not_as_damage) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> loseKey;
  };
  const std::vector<Case> cases = {
      {"key file deleted", [](const fs::path& k) { fs::remove(k); }},
      {"key of another install",
       [](const fs::path& k) {
         test::TempDir other;
         FileKeyProvider(other.path() / "k").Save(StoreKey::Random());
         fs::copy_file(other.path() / "k", k, fs::copy_options::overwrite_existing);
       }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto& p : Aside("keylost")) fs::remove(p);
    {
      auto s = Open();
      s->SetInt("HD_CKENC", 5000);
    }
    const std::string before = Bytes(storePath);
    c.loseKey(keyPath);
    logs->Clear();
    auto s = Open();
    EXPECT_FALSE(s->readOnly());
    EXPECT_EQ(s->entryCount(), 0u);
    EXPECT_EQ(logs->Count("key lost"), 1);
    EXPECT_EQ(logs->Count("unreadable"), 0);
    auto aside = Aside("keylost");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(Bytes(aside[0]), before);
    EXPECT_TRUE(Aside("corrupt").empty());
    // The fresh store works with the new key across a reopen.
    s->SetInt("HD_CKENC", 3);
    s.reset();
    EXPECT_EQ(Open()->GetInt("HD_CKENC"), 3);
  }
}

TEST_F(SecureStoreTest, a_damaged_key_check_with_entries_that_open_keeps_the_profile) {
  {
    auto s = Open();
    s->SetInt("HD_CKENC", 5000);
    s->SetInt("HD_SKENC", 77);
  }
  const std::string good = Bytes(storePath);
  for (size_t at : {size_t{8}, size_t{8 + kStoreHashBytes / 2}, size_t{8 + kStoreHashBytes - 1}}) {
    SCOPED_TRACE(at);
    std::string file = good;
    file[at] ^= 0x40;
    Write(storePath, file);
    logs->Clear();
    {
      // The entries open with this install's key, so the key is not lost: only its check is hurt.
      auto s = Open();
      EXPECT_FALSE(s->readOnly());
      EXPECT_EQ(s->GetInt("HD_CKENC"), 5000);
      EXPECT_EQ(s->GetInt("HD_SKENC"), 77);
      EXPECT_EQ(logs->Count("key lost"), 0);
      EXPECT_EQ(logs->ErrorCount(), 1);
      EXPECT_TRUE(Aside("keylost").empty());
      EXPECT_TRUE(Aside("corrupt").empty());
      // The damaged file is kept as it was before the sound check is written over it.
      const auto damaged = Aside("damaged");
      ASSERT_EQ(damaged.size(), 1u);
      EXPECT_EQ(Bytes(damaged[0]), file);
      fs::remove(damaged[0]);
      s->SetInt("HD_CKENC", 5001);  // the next save writes a sound check again
    }
    logs->Clear();
    EXPECT_EQ(Open()->GetInt("HD_CKENC"), 5001);
    EXPECT_EQ(logs->ErrorCount(), 0);
    Write(storePath, good);
  }
}

TEST_F(SecureStoreTest, a_damaged_key_file_is_moved_aside_and_replaced) {
  {
    auto s = Open();
    s->SetInt("HD_CKENC", 5000);
  }
  Write(keyPath, "short");
  auto s = Open();
  EXPECT_FALSE(s->readOnly());
  EXPECT_EQ(s->GetInt("HD_CKENC", -1), -1);
  EXPECT_EQ(Aside("keylost").size(), 1u);
  bool keyAside = false;
  for (auto& e : fs::directory_iterator(dir.path()))
    keyAside |= e.path().filename().string().rfind("profile.key.corrupt-", 0) == 0;
  EXPECT_TRUE(keyAside);
  EXPECT_EQ(Bytes(keyPath).size(), 4 + StoreKey::kSize);
}

TEST_F(SecureStoreTest, a_second_running_copy_keeps_its_changes_in_memory_and_never_writes) {
  auto first = Open();
  first->SetInt("HD_CKENC", 100);
  ASSERT_TRUE(first->Flush());
  const std::string file = Bytes(storePath);

  auto second = Open();
  EXPECT_TRUE(second->readOnly());
  EXPECT_TRUE(logs->Contains("in use by another running copy"));
  EXPECT_EQ(second->GetInt("HD_CKENC"), 100);  // it still sees the profile
  second->SetInt("HD_CKENC", 999);
  second->DeleteAll();
  second->SetInt("HD_SKENC", 1);
  EXPECT_EQ(second->GetInt("HD_SKENC"), 1);
  EXPECT_EQ(Bytes(storePath), file);

  first->SetInt("HD_CKENC", 150);
  second.reset();
  first.reset();
  auto again = Open();
  EXPECT_FALSE(again->readOnly());
  EXPECT_EQ(again->GetInt("HD_CKENC"), 150);
  EXPECT_FALSE(again->HasKey("HD_SKENC"));
}

TEST_F(SecureStoreTest, a_failed_write_at_any_step_keeps_the_old_file_and_memory_keeps_working) {
  for (WriteFault fault : {WriteFault::TempWrite, WriteFault::Fsync, WriteFault::Rename,
                           WriteFault::CrashAfterTempWrite, WriteFault::NoSpace}) {
    SCOPED_TRACE(static_cast<int>(fault));
    Debug::SetLimiterClock(nullptr);  // a fresh count for each kind of fault
    fs::remove(storePath);
    std::string old;
    {
      auto s = Open();
      s->SetInt("HD_CKENC", 1);
      ASSERT_TRUE(s->Flush());
      old = Bytes(storePath);
      logs->Clear();
      SetWriteFault(fault);
      s->SetInt("HD_CKENC", 2);
      s->SetString("new", "value");
      EXPECT_FALSE(s->Flush());
      EXPECT_FALSE(s->Flush());  // tried again, still failing
      EXPECT_FALSE(s->saved());
      EXPECT_EQ(s->GetInt("HD_CKENC"), 2);
      EXPECT_EQ(s->GetString("new"), "value");
      EXPECT_EQ(logs->ErrorCount(), 1);  // the repeats are counted, not each logged
      EXPECT_EQ(Bytes(storePath), old);  // old file, whole
      SaveWriter::DropPending();         // the process dies here
      SetWriteFault(WriteFault::None);
    }
    {
      // What a restart after the failure finds: the old profile, never a mix.
      auto s = Open();
      EXPECT_EQ(s->entryCount(), 1u);
      EXPECT_EQ(s->GetInt("HD_CKENC"), 1);
      EXPECT_TRUE(Aside("corrupt").empty());
      // The failed change stays queued and goes out by itself once the disk works again.
      SetWriteFault(fault);
      s->SetInt("HD_CKENC", 2);
      EXPECT_FALSE(s->Flush());
      SetWriteFault(WriteFault::None);
      EXPECT_TRUE(s->Flush());
    }
    EXPECT_EQ(Open()->GetInt("HD_CKENC"), 2);
  }
}

TEST_F(SecureStoreTest, a_failed_profile_write_is_retried_with_back_off_until_it_works) {
  SaveWriter::SetRetryDelays(0.002, 0.02);
  auto s = Open();
  s->SetInt("HD_CKENC", 5);
  ASSERT_TRUE(s->Flush());
  SetWriteFault(WriteFault::NoSpace);
  s->SetInt("HD_CKENC", 105);  // UpdateCash 100 on a full disk
  // Space comes back while the game runs: no further change, no flush, the writer tries again.
  for (int i = 0; i < 20 && !s->saved(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_FALSE(s->saved());
  SetWriteFault(WriteFault::None);
  // The writer marks the save done, then says so in the log: wait for both.
  for (int i = 0; i < 5000 && !(s->saved() && logs->Contains("after")); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_TRUE(s->saved());
  EXPECT_TRUE(logs->Contains("after"));  // "Saved the profile store after N failed attempts"
  s.reset();
  SaveWriter::SetRetryDelays(SaveWriter::kFirstRetrySeconds, SaveWriter::kMaxRetrySeconds);
  EXPECT_EQ(Open()->GetInt("HD_CKENC"), 105);
}

TEST_F(SecureStoreTest, quitting_with_a_write_that_never_worked_says_so) {
  auto s = Open();
  s->SetInt("HD_CKENC", 5);
  ASSERT_TRUE(s->Flush());
  SetWriteFault(WriteFault::NoSpace);
  s->SetInt("HD_CKENC", 105);
  logs->Clear();
  SaveWriter::Finish();  // the quit
  SetWriteFault(WriteFault::None);
  EXPECT_EQ(logs->Count("Quitting with an unsaved change: the profile store"), 1);
  EXPECT_FALSE(s->saved());
}

TEST_F(SecureStoreTest, a_store_in_a_folder_that_cannot_be_written_works_in_memory) {
  // Tests run as root, for whom chmod does not stop a write; a folder path through a plain file
  // fails every create, as a read-only folder does.
  Write(dir.path() / "plainfile", "x");
  auto s = std::make_unique<SecureStore>(
      dir.path() / "plainfile" / "profile.store",
      std::make_unique<FileKeyProvider>(dir.path() / "plainfile" / "profile.key"));
  EXPECT_TRUE(s->readOnly());
  EXPECT_GE(logs->ErrorCount(), 1);
  s->SetInt("HD_CKENC", 42);
  EXPECT_EQ(s->GetInt("HD_CKENC"), 42);
  EXPECT_FALSE(s->saved());
  EXPECT_EQ(Bytes(dir.path() / "plainfile"), "x");
}

}  // namespace
}  // namespace tv
