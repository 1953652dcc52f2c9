#include "platform/securestore/KeyProvider.h"

#include <fmt/format.h>
#include <sodium.h>
#include <sys/stat.h>

#include <cstring>
#include <system_error>

#include "engine/io/Debug.h"
#include "engine/io/FileUtil.h"

namespace tv {
namespace fs = std::filesystem;
namespace {
// A recognisable header so a stray file of the right size is not taken for a key.
constexpr std::string_view kMagic = "TVK1";
}  // namespace

StoreKey::~StoreKey() { sodium_memzero(bytes.data(), bytes.size()); }

StoreKey StoreKey::Random() {
  StoreKey k;
  randombytes_buf(k.bytes.data(), k.bytes.size());
  return k;
}

KeyProvider::LoadResult FileKeyProvider::Load(StoreKey& out) {
  // A key file is 36 bytes; a few kilobytes is already not ours. A FIFO or device in its place
  // is refused without blocking, and left alone.
  FileRead read = ReadRegularFile(path_, 4096);
  switch (read.status) {
    case ReadStatus::Ok:
      break;
    case ReadStatus::Missing:
      return LoadResult::Missing;
    case ReadStatus::TooLarge:
      return LoadResult::Invalid;
    case ReadStatus::NotAFile:
    case ReadStatus::Denied:
    case ReadStatus::Failed:
      Debug::LogError(fmt::format("Profile key {} cannot be read: {}", path_.string(), read.error));
      return LoadResult::Unreadable;
  }
  std::string* data = &read.data;
  if (data->size() != kMagic.size() + StoreKey::kSize ||
      data->compare(0, kMagic.size(), kMagic) != 0) {
    sodium_memzero(data->data(), data->size());
    return LoadResult::Invalid;
  }
  std::memcpy(out.bytes.data(), data->data() + kMagic.size(), StoreKey::kSize);
  sodium_memzero(data->data(), data->size());

  // A key readable by others is as good as no key: put the permissions back to owner-only.
  struct stat st {};
  if (::stat(path_.c_str(), &st) == 0 && (st.st_mode & 077) != 0) {
    if (::chmod(path_.c_str(), 0600) == 0)
      Debug::LogError(
          fmt::format("Profile key {} was readable by others; made it owner-only", path_.string()));
    else
      Debug::LogError(fmt::format(
          "Profile key {} is readable by others and cannot be made owner-only", path_.string()));
  }
  return LoadResult::Ok;
}

bool FileKeyProvider::Save(const StoreKey& key) {
  std::string data(kMagic);
  data.append(reinterpret_cast<const char*>(key.bytes.data()), key.bytes.size());
  // The temp file is created 0600 and renamed, so the key is never visible with wider rights.
  const bool ok = AtomicWriteFile(path_, data);
  sodium_memzero(data.data(), data.size());
  if (!ok) return false;
  ::chmod(path_.c_str(), 0600);
  return true;
}

void FileKeyProvider::SetAside(std::string_view why) { MoveAside(path_, why, "corrupt"); }

}  // namespace tv
