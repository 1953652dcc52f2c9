// The profile store file is read before anything about it is trusted: whatever the bytes, the
// reader must return cleanly, and what it accepts must write back to exactly the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/securestore/StoreFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view raw(reinterpret_cast<const char*>(data), size);
  auto check = [](std::string_view bytes) {
    std::string why;
    auto parsed = tv::ParseStoreFile(bytes, &why);
    if (!parsed) {
      if (why.empty()) std::abort();  // every refusal names its reason
      return;
    }
    if (tv::SerializeStoreFile(*parsed) != bytes) std::abort();
  };
  check(raw);
  // Also behind a valid header, so random input reaches the entry reader and not only the magic.
  std::string framed(tv::kStoreMagic);
  framed.append("\x01\x00\x00\x00", 4);
  framed.append(tv::kStoreHashBytes, '\0');
  framed.append(raw);
  check(framed);
  return 0;
}
