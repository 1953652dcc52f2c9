/*
 * Turns the store's contents into bytes and back. Parsing runs through a bounds-checked cursor and
 * stops at the first thing out of place, so a caller gets the whole contents or none, with a
 * reason if it asked for one. Writing puts out the same fields in the same order, and the two must
 * change together. No box is opened and no key is compared here.
 */
#include "platform/securestore/StoreFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

namespace tv {
namespace {
// A read either takes all it asked for or returns false and leaves pos_ where it was. pos_ thus
// never passes the end, and left() cannot wrap. Only a view is kept, so the input must outlive the
// reader.
class Reader {
 public:
  explicit Reader(std::string_view b) : b_(b) {}
  size_t pos() const { return pos_; }
  size_t left() const { return b_.size() - pos_; }
  bool Bytes(void* out, size_t n) {
    if (left() < n) return false;
    std::memcpy(out, b_.data() + pos_, n);
    pos_ += n;
    return true;
  }
  bool U16(uint16_t& v) {
    unsigned char p[2];
    if (!Bytes(p, 2)) return false;
    // Low byte first: the bytes 01 02 give 0x0201, or 513.
    v = static_cast<uint16_t>(p[0] | (p[1] << 8));
    return true;
  }
  bool U32(uint32_t& v) {
    unsigned char p[4];
    if (!Bytes(p, 4)) return false;
    // Each byte is widened before its shift, because a plain int would overflow when the top byte
    // is 0x80 or more.
    v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
        (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    return true;
  }
  bool Str(std::string& out, size_t n) {
    if (left() < n) return false;
    out.assign(b_.data() + pos_, n);
    pos_ += n;
    return true;
  }

 private:
  std::string_view b_;
  size_t pos_ = 0;
};

void PutU16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xff));
  s.push_back(static_cast<char>(v >> 8));
}
void PutU32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
template <size_t N>
void PutBytes(std::string& s, const std::array<unsigned char, N>& a) {
  s.append(reinterpret_cast<const char*>(a.data()), N);
}

std::optional<StoreFileContents> Fail(std::string* why, std::string reason) {
  if (why) *why = std::move(reason);
  return std::nullopt;
}
}  // namespace

std::optional<StoreFileContents> ParseStoreFile(std::string_view bytes, std::string* why) {
  Reader r(bytes);
  char magic[4];
  if (!r.Bytes(magic, 4) || std::string_view(magic, 4) != kStoreMagic)
    return Fail(why, "not a profile store file");
  StoreFileContents out;
  uint16_t flags = 0;
  if (!r.U16(out.version) || !r.U16(flags)) return Fail(why, "header cut short");
  if (out.version != kStoreFormatVersion)
    return Fail(why, fmt::format("format version {} is not one this build reads", out.version));
  if (flags != 0) return Fail(why, "unknown header flags");
  uint32_t count = 0;
  if (!r.Bytes(out.keyCheck.data(), out.keyCheck.size()) || !r.U32(count))
    return Fail(why, "header cut short");
  // Bound the count by what the bytes can hold before reserving anything.
  if (count > r.left() / (kStoreEntryFixedBytes + kStoreMinBoxBytes))
    return Fail(why, "entry count larger than the file");
  out.entries.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    StoreFileEntry e;
    // Taken before the first field is read, so it marks where the entry starts in the file.
    e.offset = r.pos();
    uint32_t len = 0;
    if (!r.Bytes(e.name.data(), e.name.size()) || !r.Bytes(e.nonce.data(), e.nonce.size()) ||
        !r.U32(len))
      return Fail(why, fmt::format("entry {} cut short", i));
    if (len < kStoreMinBoxBytes || len > kStoreMaxBoxBytes)
      return Fail(why, fmt::format("entry {} has an impossible length", i));
    if (!r.Str(e.box, len)) return Fail(why, fmt::format("entry {} cut short", i));
    out.entries.push_back(std::move(e));
  }
  // The count and the lengths must use up the input exactly.
  if (r.left() != 0) return Fail(why, "bytes after the last entry");
  // The writer never repeats a name; a repeat means the file was pieced together.
  std::vector<const StoreHash*> names;
  // Pointers are sorted instead of entries, so out keeps the file's order while equal names end up
  // side by side for adjacent_find. They stay valid because out.entries no longer grows.
  names.reserve(out.entries.size());
  for (auto& e : out.entries) names.push_back(&e.name);
  std::sort(names.begin(), names.end(), [](auto* a, auto* b) { return *a < *b; });
  if (std::adjacent_find(names.begin(), names.end(), [](auto* a, auto* b) { return *a == *b; }) !=
      names.end())
    return Fail(why, "an entry name appears twice");
  return out;
}

std::string SerializeStoreFile(const StoreFileContents& c) {
  std::string s;
  // The exact size is added up first, so the string is allocated once.
  size_t size = kStoreHeaderBytes;
  for (auto& e : c.entries) size += kStoreEntryFixedBytes + e.box.size();
  s.reserve(size);
  s.append(kStoreMagic);
  PutU16(s, c.version);
  // The header flags; ParseStoreFile refuses any value but 0.
  PutU16(s, 0);
  PutBytes(s, c.keyCheck);
  PutU32(s, static_cast<uint32_t>(c.entries.size()));
  for (auto& e : c.entries) {
    PutBytes(s, e.name);
    PutBytes(s, e.nonce);
    PutU32(s, static_cast<uint32_t>(e.box.size()));
    s.append(e.box);
  }
  return s;
}

}  // namespace tv
