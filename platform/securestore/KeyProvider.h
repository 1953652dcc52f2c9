#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace tv {

// The store's 32-byte cipher key. Wiped from memory when dropped.
struct StoreKey {
  static constexpr size_t kSize = 32;
  std::array<unsigned char, kSize> bytes{};

  StoreKey() = default;
  StoreKey(const StoreKey& o) = default;
  StoreKey& operator=(const StoreKey& o) = default;
  ~StoreKey();
  static StoreKey Random();
};

// Where the per-install key lives. On desktop a file in the data folder; on a phone this would be
// the platform keystore, which is why the store only sees this interface.
class KeyProvider {
 public:
  enum class LoadResult {
    Ok,          // key read
    Missing,     // no key yet (first run, or it was lost)
    Invalid,     // something is there but it is not a key we wrote
    Unreadable,  // it exists but could not be read now (I/O error); try again next run
  };

  virtual ~KeyProvider() = default;
  virtual LoadResult Load(StoreKey& out) = 0;
  // Keeps a freshly made key. False when it could not be kept (nothing may then be written with
  // it).
  virtual bool Save(const StoreKey& key) = 0;
  // An Invalid key is moved away (never deleted) so a new one can take its place.
  virtual void SetAside(std::string_view why) = 0;
  virtual std::string Describe() const = 0;
};

// The desktop key: "profile.key" next to the store, owner-only (0600), created on first run.
class FileKeyProvider final : public KeyProvider {
 public:
  explicit FileKeyProvider(std::filesystem::path path) : path_(std::move(path)) {}
  LoadResult Load(StoreKey& out) override;
  bool Save(const StoreKey& key) override;
  void SetAside(std::string_view why) override;
  std::string Describe() const override { return path_.string(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace tv
