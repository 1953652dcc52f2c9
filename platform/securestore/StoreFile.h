#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// Layout of the profile store file (all integers little-endian):
//
//   "TVPS"  u16 version  u16 flags (0)  key check [32]  u32 entry count
//   per entry: name hash [32]  nonce [24]  u32 length  ciphertext [length]
//
// The name hash is a keyed hash of the key name, the ciphertext an AEAD box of a type byte and
// the value whose associated data is the name hash and the version, so a box copied under another
// name does not open. The key check is a keyed hash of a fixed label: it tells "this file was
// written with another key" apart from damage.
inline constexpr std::string_view kStoreMagic = "TVPS";
inline constexpr uint16_t kStoreFormatVersion = 1;
inline constexpr size_t kStoreHashBytes = 32;
inline constexpr size_t kStoreNonceBytes = 24;
inline constexpr size_t kStoreTagBytes = 16;
inline constexpr size_t kStoreHeaderBytes = 4 + 2 + 2 + kStoreHashBytes + 4;
inline constexpr size_t kStoreEntryFixedBytes = kStoreHashBytes + kStoreNonceBytes + 4;
// Smallest box: the type byte plus the tag. Largest: a generous bound on a string value.
inline constexpr size_t kStoreMinBoxBytes = 1 + kStoreTagBytes;
inline constexpr size_t kStoreMaxBoxBytes = 1u << 20;

using StoreHash = std::array<unsigned char, kStoreHashBytes>;
using StoreNonce = std::array<unsigned char, kStoreNonceBytes>;

struct StoreFileEntry {
  StoreHash name{};
  StoreNonce nonce{};
  std::string box;    // ciphertext with its tag
  size_t offset = 0;  // where the entry starts in the file it was read from
};

struct StoreFileContents {
  uint16_t version = kStoreFormatVersion;
  StoreHash keyCheck{};
  std::vector<StoreFileEntry> entries;  // in file order
};

// Reads a store file without any key: structure only. Nullopt for anything that is not a whole,
// well-formed file of a version we know (the reason goes to `why` when given).
std::optional<StoreFileContents> ParseStoreFile(std::string_view bytes, std::string* why = nullptr);

// The bytes ParseStoreFile reads back as the same contents.
std::string SerializeStoreFile(const StoreFileContents& contents);

}  // namespace tv
