/*
 * Keeps typed values in memory as sealed boxes filed under a keyed hash of their name, and hands a
 * snapshot of all of them to the writer thread when one changes. Construction settles the lock,
 * the file's bytes and the key in that order, then loads the entries, restores them from the
 * backup or starts empty. Reads go through HashName and Unseal, writes through Put, Seal and
 * Persist. These share readOnly_, which start-up can set at several points and nothing here
 * clears; once it is set, changes stay in memory.
 */
#include "platform/securestore/SecureStore.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sodium.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/core/Statics.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Debug.h"
#include "engine/io/FileUtil.h"
#include "engine/io/SaveWriter.h"

namespace tv {
namespace fs = std::filesystem;

// The file format names its own sizes while libsodium reads and writes by its constants, so a
// mismatch must stop the build rather than overrun a buffer.
static_assert(kStoreHashBytes == crypto_generichash_BYTES);
static_assert(kStoreNonceBytes == crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
static_assert(kStoreTagBytes == crypto_aead_xchacha20poly1305_ietf_ABYTES);
// A StoreKey serves both as the master that subkeys are derived from and as the cipher key, so its
// size has to suit both uses.
static_assert(StoreKey::kSize == crypto_kdf_KEYBYTES);
static_assert(StoreKey::kSize == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);

namespace {
constexpr char kKdfContext[crypto_kdf_CONTEXTBYTES + 1] = "TVPROFIL";
// Each number yields a separate subkey from the same master, so name hashes, boxes and the key
// check do not share a key. Changing a number, the context or the label would leave existing files
// unmatched by their names, boxes or key check.
constexpr uint64_t kNameSubkey = 1, kBoxSubkey = 2, kCheckSubkey = 3;
constexpr std::string_view kCheckLabel = "tarvolo profile store key check";
// What became of the profile, for the one log line about the damage.
std::string Outcome(size_t restored) {
  if (restored == 0) return "starting a fresh profile";
  // The word is split after "entr" so that 1 gives "1 entry" and 3 gives "3 entries".
  return fmt::format("{} entr{} brought back from the copy kept at the start of the last session",
                     restored, restored == 1 ? "y" : "ies");
}

// The static is built on the first call, so Default and its reset callback reach the same slot
// whatever the order of static initialisation.
std::unique_ptr<SecureStore>& DefaultSlot() {
  static std::unique_ptr<SecureStore> slot;
  return slot;
}

// Lowest byte first whatever the machine's own byte order: 258 (0x0102) becomes the bytes 02 01 00
// 00.
std::string IntBytes(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xff);
  return s;
}
// Reverse of IntBytes. It needs four bytes in s, which Unseal ensures by accepting only four-byte
// bodies for Int and Float. Going through unsigned char keeps a byte such as 0xff from
// sign-extending over the higher ones.
uint32_t BytesInt(std::string_view s) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i)
    v |= static_cast<uint32_t>(static_cast<unsigned char>(s[i])) << (8 * i);
  return v;
}

// The zeroing must come before clear, which only sets the size to 0 and leaves the old bytes in
// the buffer. sodium_memzero is used because a plain memset on a dying string may be optimised
// away.
void Wipe(std::string& s) {
  if (!s.empty()) sodium_memzero(s.data(), s.size());
  s.clear();
}
}  // namespace

// Hands out the same object until the registered reset empties the slot, so a caller must not keep
// the reference past that. The reset runs the destructor, which flushes and drops the lock, and
// the next call can then open the file again.
SecureStore& SecureStore::Default() {
  auto& slot = DefaultSlot();
  RegisterStaticReset("SecureStore::Default", [] { DefaultSlot().reset(); });
  if (!slot)
    slot = std::make_unique<SecureStore>(
        DataFolder::File("profile.store"),
        std::make_unique<FileKeyProvider>(DataFolder::File("profile.key")),
        DataFolder::IsReadOnlyCopy());
  return *slot;
}

SecureStore::SecureStore(fs::path file, std::unique_ptr<KeyProvider> keys, bool readOnly)
    : path_(std::move(file)), keys_(std::move(keys)), readOnly_(readOnly) {
  // += on a path appends plain text, giving "profile.store.backup" beside the store; /= would name
  // a file inside a folder called "profile.store".
  backupPath_ = path_;
  backupPath_ += ".backup";
  // Read-only from the start: the data folder already said why, once.
  Open();
}

SecureStore::~SecureStore() {
  // Saves are pushed out while the lock is still held; the other order would let another copy open
  // the file with our write still on its way.
  Flush();
  if (lockFd_ >= 0) ::close(lockFd_);  // closing drops the lock
}

// Flushes a file only when the writer's confirmed number lags behind the last one submitted: with
// generation_ at 5 and written at 4, the store file is flushed. The result speaks for the store
// file alone, so a backup that could not be written does not make it false.
bool SecureStore::Flush() {
  if (backupStatus_->written < backupGeneration_) SaveWriter::Flush(backupPath_);
  if (status_->written < generation_) SaveWriter::Flush(path_);
  return saved();
}

// Both tests are needed: dirty_ covers changes that were never submitted, the generation covers
// those submitted but not yet written.
bool SecureStore::saved() const { return !dirty_ && status_->written >= generation_; }

// The steps lean on one another: the subkeys need the key, and the backup and the key check need
// the subkeys. Past the cipher library, a failure does not end the method but sets readOnly_,
// which later steps consult before they create, move or write anything.
void SecureStore::Open() {
  // A result of 1 means the library was already started and is no failure. With usable_ false,
  // reads give the defaults and Put and DeleteAll return at once.
  if (sodium_init() < 0) {
    Debug::LogError("Profile store: the cipher library cannot start; the profile is not available");
    usable_ = false;
    readOnly_ = true;
    return;
  }
  std::error_code ec;
  // ec keeps the call from throwing; a folder that could not be made shows up when the lock file
  // cannot be created in it.
  if (!readOnly_ && path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);
  // A store of this file closed a moment ago may still have a save on its way.
  SaveWriter::Flush(path_);
  // ReadBackup reads this file further down, so a pending write of it has to land first as well.
  SaveWriter::Flush(backupPath_);

  // One writer per file: a second running copy must never interleave its writes with ours.
  fs::path lockPath = path_;
  // The lock sits on a file of its own because flock holds an open file, not a path: a lock on the
  // store itself would stay with the old file once that is moved aside or replaced.
  lockPath += ".lock";
  if (readOnly_) {
    // Nothing of ours goes to disk, the lock file neither.
  } else if ((lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600)) <
             0) {
    Debug::LogError(fmt::format(
        "Profile store {}: cannot create its lock file ({}); changes stay in memory only",
        path_.string(), std::strerror(errno)));
    readOnly_ = true;
  } else if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    // LOCK_NB makes flock return at once instead of holding up the start until the other copy
    // quits.
    Debug::LogError(
        fmt::format("Profile store {} is in use by another running copy of the game; this copy "
                    "keeps its changes in memory only",
                    path_.string()));
    ::close(lockFd_);
    // Back to -1 so that the destructor does not close a number that may by then belong to another
    // open file.
    lockFd_ = -1;
    readOnly_ = true;
  }

  // Read the file before anything is decided about the key: an existing store with no key is a
  // lost key, not a first run.
  std::optional<std::string> bytes;
  FileRead read = ReadRegularFile(path_, kMaxFileBytes);
  bool tooLarge = false;
  switch (read.status) {
    case ReadStatus::Ok:
      bytes = std::move(read.data);
      break;
    case ReadStatus::Missing:
      break;
    case ReadStatus::TooLarge:
      tooLarge = true;  // damaged (or not ours): moved aside below once the key is settled
      break;
    case ReadStatus::NotAFile:
    case ReadStatus::Denied:
    case ReadStatus::Failed:
      // Never overwrite what could not be read: it may read fine next run.
      Debug::LogError(fmt::format(
          "Profile store {} exists but cannot be read ({}); changes stay in memory only",
          path_.string(), read.error));
      readOnly_ = true;
      break;
  }

  StoreKey master;
  // True only for a key read from the provider. A key made just now cannot match a file that
  // already exists, and the steps below depend on that difference.
  bool haveKey = false;
  switch (keys_->Load(master)) {
    case KeyProvider::LoadResult::Ok:
      haveKey = true;
      break;
    case KeyProvider::LoadResult::Missing:
      break;
    case KeyProvider::LoadResult::Invalid:
      Debug::LogError(fmt::format("Profile key {} is not a valid key", keys_->Describe()));
      if (!readOnly_) keys_->SetAside("not a valid key");
      break;
    case KeyProvider::LoadResult::Unreadable:
      Debug::LogError(
          fmt::format("Profile key {} exists but cannot be read; changes stay in memory only",
                      keys_->Describe()));
      // Set before the replacement key is made below, so Save is skipped and the key that could
      // not be read is not overwritten.
      readOnly_ = true;
      break;
  }
  if (!haveKey) {
    // Needed in read-only mode too, since values held in memory are sealed with the subkeys
    // derived from it.
    master = StoreKey::Random();
    // A key that could not be kept must not encipher anything that reaches the disk.
    if (!readOnly_ && !keys_->Save(master)) {
      Debug::LogError(fmt::format("Profile key {} cannot be written; changes stay in memory only",
                                  keys_->Describe()));
      readOnly_ = true;
    }
  }
  DeriveKeys(master);

  // Has to follow DeriveKeys, because ReadBackup compares the copy's key check with keyCheck_.
  // With a key made just now that comparison could not succeed, so the copy is not even read.
  const std::optional<StoreFileContents> backup = haveKey ? ReadBackup() : std::nullopt;
  if (tooLarge) {
    if (readOnly_)
      Debug::LogError(fmt::format("Profile store {} is too large to be ours ({}); left as it is",
                                  path_.string(), read.error));
    // Comes before Restore, which adds to entries_; clearing afterwards would drop what was
    // brought back.
    StartFresh();
    if (!readOnly_) {
      // Restored before the move so that the log line about the move can say how much came back.
      const size_t back = backup ? Restore(*backup, true) : 0;
      MoveAside(path_, fmt::format("profile store too large: {}; {}", read.error, Outcome(back)));
      // Has to follow the move: submitted earlier, the new file could take the damaged one's place
      // and be moved away itself. With nothing restored, no file is written until the first
      // change.
      if (back > 0) Persist();
    }
    return;
  }
  // Either there is no file or it could not be read; in the second case readOnly_ is already set,
  // so the empty store cannot replace it.
  if (!bytes) {
    StartFresh();
    return;
  }
  std::string why;
  auto contents = ParseStoreFile(*bytes, &why);
  if (!contents) {
    if (readOnly_)
      Debug::LogError(
          fmt::format("Profile store {} is unreadable ({}); left as it is", path_.string(), why));
    StartFresh();
    if (!readOnly_) {
      // Same order as for the oversized file: restore, move aside, then write.
      const size_t back = backup ? Restore(*backup, true) : 0;
      MoveAside(path_, fmt::format("profile store unreadable: {}; {}", why, Outcome(back)));
      if (back > 0) Persist();
    }
    return;
  }
  // The trial of the entries stands last, so a start with a matching check skips it. When the
  // check differs and no entry opens, as in a file without entries, control goes on to the
  // key-lost case below.
  if (haveKey &&
      sodium_memcmp(contents->keyCheck.data(), keyCheck_.data(), keyCheck_.size()) != 0 &&
      AnyEntryOpens(*contents)) {
    // Entries open only under the key they were sealed with, so this is our key and only the
    // check is damaged: keep the profile and write a sound check back at once.
    KeepEvidence(
        "its key check is damaged, but the entries open with this install's key; keeping "
        "them");
    // The file was already copied aside above, so bad entries found here are logged without a
    // second copy.
    LoadEntries(*contents);
    Persist();
    return;
  }
  if (!haveKey ||
      sodium_memcmp(contents->keyCheck.data(), keyCheck_.data(), keyCheck_.size()) != 0) {
    // Without haveKey the file exists but its key was missing, invalid or unreadable; with it, the
    // check differs and no entry opened.
    const char* what = haveKey ? "was written with another key" : "has no key";
    if (readOnly_)
      Debug::LogError(
          fmt::format("Profile store key lost: {} {}; left as it is", path_.string(), what));
    else
      MoveAside(path_,
                fmt::format("profile store key lost: the file {}; starting a fresh profile", what),
                "keylost");
    StartFresh();
    return;
  }
  // A null backup pointer below means no restoring, so in read-only mode damaged entries read as
  // missing. Only a file whose entries all opened becomes the new backup, so damage does not
  // replace a sound copy. Its bytes can be moved out because ParseStoreFile copied what it needed.
  size_t back = 0;
  if (LoadEntries(*contents, backup && !readOnly_ ? &*backup : nullptr, &back)) {
    // Read whole: the copy a later start falls back on. Only ciphertext, as in the file.
    if (!readOnly_)
      SaveWriter::Submit(backupPath_, std::move(*bytes), ++backupGeneration_, backupStatus_,
                         "profile store backup");
  } else if (back > 0) {
    Persist();  // the damaged file is kept aside already
  }
}

// Says nothing when the copy is absent, broken or under another key; callers simply go on without
// it. Its entries are not opened here, as Restore tries them one by one.
std::optional<StoreFileContents> SecureStore::ReadBackup() const {
  const FileRead read = ReadRegularFile(backupPath_, kMaxFileBytes);
  if (!read.ok()) return std::nullopt;
  auto contents = ParseStoreFile(read.data);
  if (!contents ||
      sodium_memcmp(contents->keyCheck.data(), keyCheck_.data(), keyCheck_.size()) != 0)
    return std::nullopt;
  return contents;
}

// Takes over only boxes that open under the current keys, so a damaged entry in the copy is
// skipped and not counted. With all false, LoadEntries must have filled entries_ and reported_
// first, since they decide which names are wanted.
size_t SecureStore::Restore(const StoreFileContents& backup, bool all) {
  size_t restored = 0;
  for (auto& e : backup.entries) {
    // If the file held three entries and only the second failed, only the second is fetched. A
    // name that just the backup knows is in neither set and is skipped, so an entry no longer in
    // the file does not come back.
    if (!all && (entries_.count(e.name) || !reported_.count(e.name))) continue;
    Box b{e.nonce, e.box};
    Type t{};
    std::string plain;
    if (!Unseal(e.name, b, t, plain)) continue;
    // The plaintext only proved that the box opens; entries_ keeps the sealed form.
    Wipe(plain);
    entries_.insert_or_assign(e.name, std::move(b));
    reported_.erase(e.name);
    ++restored;
  }
  return restored;
}

// Stops at the first entry that opens, and goes through the whole list only when none does. A file
// without entries gives false.
bool SecureStore::AnyEntryOpens(const StoreFileContents& contents) const {
  for (auto& e : contents.entries) {
    Type t{};
    std::string plain;
    const bool ok = Unseal(e.name, Box{e.nonce, e.box}, t, plain);
    Wipe(plain);
    if (ok) return true;
  }
  return false;
}

// Touches memory only. The file, readOnly_ and the generation count stay as they are, and the
// caller decides whether anything is written.
void SecureStore::StartFresh() {
  entries_.clear();
  reported_.clear();
  dirty_ = false;
}

// Entries that open go to entries_ and the names of the others to reported_, which Restore then
// uses as its list of what to fetch. The result is false even when the backup replaced every
// failed entry, so that the caller does not keep the damaged file as its new backup.
bool SecureStore::LoadEntries(const StoreFileContents& contents, const StoreFileContents* backup,
                              size_t* restored) {
  StartFresh();
  size_t bad = 0;
  for (auto& e : contents.entries) {
    Box b{e.nonce, e.box};
    Type t{};
    std::string plain;
    // Checked once here so damage is reported at start-up; a bad entry is then dropped and reads
    // as missing. Get still opens the box on every call.
    if (!Unseal(e.name, b, t, plain)) {
      ++bad;
      reported_.insert(e.name);  // the summary below says it; a later read stays quiet
      continue;
    }
    Wipe(plain);
    entries_.emplace(e.name, std::move(b));
  }
  if (bad > 0) {
    // With 3 bad entries and 2 of them found sound in the backup, back is 2 and the line reports 1
    // as missing. Names in a parsed file are unique and Restore fetches only reported ones, so
    // back cannot exceed bad and the unsigned subtraction cannot wrap.
    const size_t back = backup ? Restore(*backup, false) : 0;
    if (restored) *restored = back;
    // The next save writes over the file, so the evidence is kept first (and only once).
    if (back == 0)
      KeepEvidence(fmt::format("{} entr{} failed authentication and read{} as missing", bad,
                               bad == 1 ? "y" : "ies", bad == 1 ? "s" : ""));
    else
      KeepEvidence(fmt::format("{} entr{} failed authentication; {}, {} read as missing", bad,
                               bad == 1 ? "y" : "ies", Outcome(back), bad - back));
  }
  return bad == 0;
}

// Tries to copy the file aside once per store object; later calls, and calls in read-only mode,
// only log. It must run before Persist, whose write replaces the damaged file.
void SecureStore::KeepEvidence(const std::string& what) {
  if (evidenceKept_ || readOnly_) {
    Debug::LogError(fmt::format("Profile store {}: {}", path_.string(), what));
    return;
  }
  evidenceKept_ = true;
  const fs::path aside = KeepAside(path_, "damaged");
  Debug::LogError(fmt::format("Profile store {}: {}; {}", path_.string(), what,
                              aside.empty()
                                  ? std::string("no copy of the file could be kept")
                                  : "the whole file is kept as " + aside.filename().string()));
}

void SecureStore::DeriveKeys(const StoreKey& master) {
  crypto_kdf_derive_from_key(nameKey_.bytes.data(), nameKey_.bytes.size(), kNameSubkey, kKdfContext,
                             master.bytes.data());
  crypto_kdf_derive_from_key(boxKey_.bytes.data(), boxKey_.bytes.size(), kBoxSubkey, kKdfContext,
                             master.bytes.data());
  crypto_kdf_derive_from_key(checkKey_.bytes.data(), checkKey_.bytes.size(), kCheckSubkey,
                             kKdfContext, master.bytes.data());
  // A keyed hash of a fixed label: the same master gives the same value each time, so the file
  // header can show whether the key matches without an entry being opened and without giving the
  // key away.
  crypto_generichash(keyCheck_.data(), keyCheck_.size(),
                     reinterpret_cast<const unsigned char*>(kCheckLabel.data()), kCheckLabel.size(),
                     checkKey_.bytes.data(), checkKey_.bytes.size());
}

// Lookups depend on the same name giving the same hash in each session, which holds while the
// master key stays. Because the hash is keyed, names cannot be recovered from the file by hashing
// guesses without that key.
StoreHash SecureStore::HashName(const std::string& key) const {
  StoreHash h{};
  crypto_generichash(h.data(), h.size(), reinterpret_cast<const unsigned char*>(key.data()),
                     key.size(), nameKey_.bytes.data(), nameKey_.bytes.size());
  return h;
}

namespace {
// Bytes that are authenticated with a box but not stored in it: the name hash, then the format
// version with its low byte first. A box moved under another name, or read under another version,
// therefore does not open. Seal and Unseal must build exactly the same bytes.
std::array<unsigned char, kStoreHashBytes + 2> AssociatedData(const StoreHash& name) {
  std::array<unsigned char, kStoreHashBytes + 2> ad{};
  std::memcpy(ad.data(), name.data(), name.size());
  ad[kStoreHashBytes] = kStoreFormatVersion & 0xff;
  ad[kStoreHashBytes + 1] = kStoreFormatVersion >> 8;
  return ad;
}
}  // namespace

// The type byte goes in front of the payload and is encrypted with it, so it is hidden and
// authenticated too. An Int is 1 + 4 = 5 plain bytes, and 21 once the 16-byte tag is added.
bool SecureStore::Seal(const StoreHash& name, Type type, std::string_view payload, Box& out) const {
  std::string plain;
  // Room for everything at once, so that appending does not reallocate and leave part of the value
  // in freed memory that Wipe cannot reach.
  plain.reserve(1 + payload.size());
  plain.push_back(static_cast<char>(type));
  plain.append(payload);
  // Drawn anew for each sealing, even of the same name, since repeating a nonce under one key
  // breaks the cipher's protection.
  randombytes_buf(out.nonce.data(), out.nonce.size());
  out.sealed.assign(plain.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES, '\0');
  unsigned long long len = 0;
  auto ad = AssociatedData(name);
  int rc = crypto_aead_xchacha20poly1305_ietf_encrypt(
      reinterpret_cast<unsigned char*>(out.sealed.data()), &len,
      reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), ad.data(), ad.size(),
      nullptr, out.nonce.data(), boxKey_.bytes.data());
  // Wiped before the result is looked at, so a failed encryption clears the value as well.
  Wipe(plain);
  out.sealed.resize(len);
  return rc == 0;
}

// On success plain is the payload without its type byte, and wiping it is up to the caller. On
// failure type is unchanged and nothing decrypted is left in plain.
bool SecureStore::Unseal(const StoreHash& name, const Box& box, Type& type,
                         std::string& plain) const {
  // The subtraction of the tag size below is unsigned, so a box shorter than the tag must not
  // reach it.
  if (box.sealed.size() < kStoreMinBoxBytes) return false;
  plain.assign(box.sealed.size() - crypto_aead_xchacha20poly1305_ietf_ABYTES, '\0');
  unsigned long long len = 0;
  auto ad = AssociatedData(name);
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(
          reinterpret_cast<unsigned char*>(plain.data()), &len, nullptr,
          reinterpret_cast<const unsigned char*>(box.sealed.data()), box.sealed.size(), ad.data(),
          ad.size(), box.nonce.data(), boxKey_.bytes.data()) != 0) {
    plain.clear();
    return false;
  }
  plain.resize(len);
  const auto t = static_cast<unsigned char>(plain[0]);
  const size_t body = plain.size() - 1;
  // BytesInt reads four bytes without looking at the length, so an Int or Float with any other
  // body is refused even though it authenticated. A string may have any length, zero included.
  const bool shapeOk = (t == static_cast<unsigned char>(Type::Int) && body == 4) ||
                       (t == static_cast<unsigned char>(Type::Float) && body == 4) ||
                       t == static_cast<unsigned char>(Type::String);
  if (!shapeOk) {
    Wipe(plain);
    return false;
  }
  type = static_cast<Type>(t);
  plain.erase(0, 1);
  return true;
}

// insert tells whether the name was new, so a name logs one line until it leaves the set. Put and
// DeleteAll take names out, after which a new failure is logged again.
void SecureStore::ReportOnce(const StoreHash& name, const std::string& line) {
  if (reported_.insert(name).second) Debug::LogError(line);
}

// The box is opened afresh on each call, and payload holds the value only with Ok; callers return
// their default for the other results.
SecureStore::ReadResult SecureStore::Read(const std::string& key, Type want, std::string& payload) {
  if (!usable_) return ReadResult::Missing;
  const StoreHash name = HashName(key);
  auto it = entries_.find(name);
  if (it == entries_.end()) return ReadResult::Missing;
  Type type{};
  if (!Unseal(name, it->second, type, payload)) {
    ReportOnce(
        name,
        fmt::format("Profile store: the entry \"{}\" failed authentication and reads as missing",
                    key));
    return ReadResult::Missing;
  }
  if (type != want) {
    // The box did open, so its plaintext has to be cleared before the caller falls back to the
    // default.
    Wipe(payload);
    // The game writes each key with one type; another type means a caller mixed them up.
    ReportOnce(
        name,
        fmt::format("Profile store: \"{}\" holds another type of value; using the default", key));
    return ReadResult::WrongType;
  }
  return ReadResult::Ok;
}

int SecureStore::GetInt(const std::string& key, int def) {
  std::string p;
  if (Read(key, Type::Int, p) != ReadResult::Ok) return def;
  // The cast brings negative numbers back: -1 is stored as ff ff ff ff, read as 4294967295 and
  // becomes -1 again.
  const int v = static_cast<int>(BytesInt(p));
  Wipe(p);
  return v;
}

float SecureStore::GetFloat(const std::string& key, float def) {
  std::string p;
  if (Read(key, Type::Float, p) != ReadResult::Ok) return def;
  const uint32_t bits = BytesInt(p);
  Wipe(p);
  float v;
  // The bits are copied, not converted: 1.0f is stored as 0x3f800000 and would otherwise come back
  // as 1065353216.
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

std::string SecureStore::GetString(const std::string& key, const std::string& def) {
  std::string p;
  if (Read(key, Type::String, p) != ReadResult::Ok) return def;
  // p itself becomes the result, so unlike in the number getters there is nothing left here to
  // wipe.
  return p;
}

// A box that does not open counts as absent, as it does for Read. The type is not compared, so a
// key that holds an Int gives true even where GetString would return its default.
bool SecureStore::HasKey(const std::string& key) {
  if (!usable_) return false;
  const StoreHash name = HashName(key);
  auto it = entries_.find(name);
  if (it == entries_.end()) return false;
  Type type{};
  std::string plain;
  const bool ok = Unseal(name, it->second, type, plain);
  Wipe(plain);
  if (!ok)
    ReportOnce(
        name,
        fmt::format("Profile store: the entry \"{}\" failed authentication and reads as missing",
                    key));
  return ok;
}

void SecureStore::SetInt(const std::string& key, int value) {
  std::string p = IntBytes(static_cast<uint32_t>(value));
  Put(key, Type::Int, p);
  Wipe(p);
}

void SecureStore::SetFloat(const std::string& key, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  std::string p = IntBytes(bits);
  Put(key, Type::Float, p);
  Wipe(p);
}

void SecureStore::SetString(const std::string& key, const std::string& value) {
  // ParseStoreFile rejects a whole file over one box above this limit, so the value is refused
  // here and an earlier one stays.
  if (value.size() + kStoreMinBoxBytes > kStoreMaxBoxBytes) {
    Debug::LogError(fmt::format(
        "Profile store: the value for \"{}\" is too long to store ({} bytes)", key, value.size()));
    return;
  }
  Put(key, Type::String, value);
}

// The new box is sealed before entries_ is touched, so a failure leaves the old value in place. In
// read-only mode the new value still counts for later reads, though Persist writes nothing.
void SecureStore::Put(const std::string& key, Type type, std::string_view payload) {
  if (!usable_) return;
  const StoreHash name = HashName(key);
  auto it = entries_.find(name);
  if (it != entries_.end() && !dirty_) {
    // Writing the value already on disk costs a full atomic write for nothing.
    Type oldType{};
    std::string old;
    // A new nonce makes two boxes of one value differ, so the old box is opened and its type and
    // bytes are compared. Setting 7 over 7 stops here; a Float with the same four bytes as a
    // stored Int does not.
    const bool same = Unseal(name, it->second, oldType, old) && oldType == type && old == payload;
    Wipe(old);
    if (same) return;
  }
  Box box;
  if (!Seal(name, type, payload, box)) {
    Debug::LogError(fmt::format("Profile store: cannot encipher the value for \"{}\"", key));
    return;
  }
  entries_[name] = std::move(box);
  reported_.erase(name);
  Persist();
}

void SecureStore::DeleteAll() {
  if (!usable_) return;
  entries_.clear();
  reported_.clear();
  // Writes a store with no entries rather than removing the file, so the key and its check stay in
  // use.
  Persist();
}

// Submits every entry each time, as the format is written whole. True means handed to the writer,
// not on disk; saved() and Flush answer for that.
bool SecureStore::Persist() {
  if (readOnly_) {
    dirty_ = true;
    return false;
  }
  StoreFileContents c;
  c.keyCheck = keyCheck_;
  c.entries.reserve(entries_.size());
  // Boxes go out as they were sealed, in the map's order by name hash. The last field is an offset
  // that SerializeStoreFile does not read.
  for (auto& [name, box] : entries_) c.entries.push_back({name, box.nonce, box.sealed, 0});
  // The snapshot goes to the writer thread: written at once, retried while it fails, never an
  // older one after a newer one. Only ciphertext leaves this object.
  SaveWriter::Submit(path_, SerializeStoreFile(c), ++generation_, status_, "profile store");
  dirty_ = false;
  return true;
}

}  // namespace tv
