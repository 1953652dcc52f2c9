#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/io/SaveWriter.h"
#include "platform/securestore/KeyProvider.h"
#include "platform/securestore/ProfileStore.h"
#include "platform/securestore/StoreFile.h"

namespace tv {

// The encrypted key-value store behind the player profile: one file, every entry's name a keyed
// hash and every value an AEAD box (format in StoreFile.h). Only ciphertexts are held in memory;
// every get opens its box. Every set rewrites the file atomically at once.
//
// Bad data never crashes and never silently wipes the player:
//  - a box that does not open reads as missing; all such entries of a file are summed up in one
//    line, and the whole file is kept beside it ("profile.store.damaged-<time>") before the
//    next save writes over it;
//  - a file that cannot be parsed is moved aside and a fresh store starts;
//  - each start that reads the file whole keeps a copy of it ("profile.store.backup"); a file
//    that cannot be parsed later is replaced by that copy, and entries that fail authentication
//    take that copy's values, so damage costs at most the play since that start;
//  - a file written with another key (or whose key is gone) is logged as "key lost", moved aside;
//    a damaged key check whose entries still open with our key keeps the profile;
//  - a file that cannot be read now (permissions, a FIFO, a device) is left alone, never written;
//  - saves go to the writer thread (SaveWriter): a failed write is logged (rate-limited), the old
//    file stays, the in-memory state keeps working and the write is retried until it works;
//  - a second running copy (the lock is held) logs it and keeps its changes in memory only.
class SecureStore final : public ProfileStore {
 public:
  // `readOnly`: write nothing at all, not even a key (another copy owns the data folder).
  SecureStore(std::filesystem::path file, std::unique_ptr<KeyProvider> keys, bool readOnly = false);
  ~SecureStore() override;
  SecureStore(const SecureStore&) = delete;
  SecureStore& operator=(const SecureStore&) = delete;

  // The application's store, "profile.store" in the data folder, opened on first use. Closed when
  // a world is torn down, so the next world opens it afresh (possibly in another data folder).
  static SecureStore& Default();

  int GetInt(const std::string& key, int def = 0) override;
  float GetFloat(const std::string& key, float def = 0.0f) override;
  std::string GetString(const std::string& key, const std::string& def = "") override;
  void SetInt(const std::string& key, int value) override;
  void SetFloat(const std::string& key, float value) override;
  void SetString(const std::string& key, const std::string& value) override;
  bool HasKey(const std::string& key) override;
  void DeleteAll() override;

  // Changes stay in memory only: another copy holds the file, or the file or key was unreadable.
  bool readOnly() const { return readOnly_; }
  // Every change so far is on disk.
  bool saved() const;
  // Waits for this store's saves to be written (or to fail once more); saved() after it.
  bool Flush();
  // A store file is a few kilobytes; past this it is not one we wrote.
  static constexpr size_t kMaxFileBytes = 64u << 20;
  const std::filesystem::path& path() const { return path_; }
  size_t entryCount() const { return entries_.size(); }

 private:
  enum class Type : unsigned char { Int = 1, Float = 2, String = 3 };
  struct Box {
    StoreNonce nonce{};
    std::string sealed;
  };
  enum class ReadResult { Missing, Ok, WrongType };

  void Open();
  void StartFresh();
  // Entries that fail authentication are taken from `backup` where it has them (how many go
  // to `restored`); false when any failed.
  bool LoadEntries(const StoreFileContents& contents, const StoreFileContents* backup = nullptr,
                   size_t* restored = nullptr);
  bool AnyEntryOpens(const StoreFileContents& contents) const;
  // The copy kept at the last sound start, when it is whole and sealed with this install's key.
  std::optional<StoreFileContents> ReadBackup() const;
  // Takes from that copy every entry (all) or those that failed authentication; how many. Says
  // nothing: the caller's one line about the damage says it.
  size_t Restore(const StoreFileContents& backup, bool all);
  void DeriveKeys(const StoreKey& master);
  StoreHash HashName(const std::string& key) const;
  bool Seal(const StoreHash& name, Type type, std::string_view payload, Box& out) const;
  bool Unseal(const StoreHash& name, const Box& box, Type& type, std::string& plain) const;
  ReadResult Read(const std::string& key, Type want, std::string& payload);
  void Put(const std::string& key, Type type, std::string_view payload);
  bool Persist();
  void ReportOnce(const StoreHash& name, const std::string& line);
  void KeepEvidence(const std::string& what);

  std::filesystem::path path_;
  std::filesystem::path backupPath_;
  std::unique_ptr<KeyProvider> keys_;
  StoreKey nameKey_, boxKey_, checkKey_;
  StoreHash keyCheck_{};
  std::map<StoreHash, Box> entries_;
  std::set<StoreHash> reported_;
  int lockFd_ = -1;
  bool readOnly_ = false;
  bool usable_ = true;  // false only when the cipher library could not start
  bool dirty_ = false;  // memory holds changes never handed to the writer (read-only)
  bool evidenceKept_ = false;
  uint64_t generation_ = 0;  // snapshots handed to the writer
  std::shared_ptr<SaveStatus> status_ = std::make_shared<SaveStatus>();
  std::shared_ptr<SaveStatus> backupStatus_ = std::make_shared<SaveStatus>();
  uint64_t backupGeneration_ = 0;
};

}  // namespace tv
