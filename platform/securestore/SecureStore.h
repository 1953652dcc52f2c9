#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/securestore/KeyProvider.h"
#include "platform/securestore/ProfileStore.h"
#include "platform/securestore/StoreFile.h"

namespace tv {

// The encrypted key-value store behind the player profile: one file, every entry's name a keyed
// hash and every value an AEAD box (format in StoreFile.h). Only ciphertexts are held in memory;
// every get opens its box. Every set rewrites the file atomically at once.
//
// Bad data never crashes and never silently wipes the player:
//  - a box that does not open reads as missing and is logged once;
//  - a file that cannot be parsed is moved aside and a fresh store starts;
//  - a file written with another key (or whose key is gone) is logged as "key lost", moved aside;
//    a damaged key check whose entries still open with our key keeps the profile;
//  - a failed write is logged, the old file stays, the in-memory state keeps working;
//  - a second running copy (the lock is held) logs it and keeps its changes in memory only.
class SecureStore final : public ProfileStore {
 public:
  SecureStore(std::filesystem::path file, std::unique_ptr<KeyProvider> keys);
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
  // The last write (if any) reached the disk.
  bool saved() const { return !dirty_; }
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
  bool LoadEntries(const StoreFileContents& contents);
  bool AnyEntryOpens(const StoreFileContents& contents) const;
  void DeriveKeys(const StoreKey& master);
  StoreHash HashName(const std::string& key) const;
  bool Seal(const StoreHash& name, Type type, std::string_view payload, Box& out) const;
  bool Unseal(const StoreHash& name, const Box& box, Type& type, std::string& plain) const;
  ReadResult Read(const std::string& key, Type want, std::string& payload);
  void Put(const std::string& key, Type type, std::string_view payload);
  bool Persist();
  void ReportOnce(const StoreHash& name, const std::string& line);

  std::filesystem::path path_;
  std::unique_ptr<KeyProvider> keys_;
  StoreKey nameKey_, boxKey_, checkKey_;
  StoreHash keyCheck_{};
  std::map<StoreHash, Box> entries_;
  std::set<StoreHash> reported_;
  int lockFd_ = -1;
  bool readOnly_ = false;
  bool usable_ = true;  // false only when the cipher library could not start
  bool dirty_ = false;  // memory holds changes the file does not
};

}  // namespace tv
