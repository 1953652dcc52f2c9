/*
 * Reports the memory size from an override when one is set, otherwise from a value read once and
 * cached.
 */
#include "engine/io/SystemInfo.h"

#include <fstream>
#include <string>

#include "engine/core/Statics.h"
#include "engine/io/Debug.h"

namespace tv {
namespace {
constexpr int kFallbackMb = 4096;

int& Override() {
  static int mb = 0;
  return mb;
}

int ReadMemInfo() {
  std::ifstream in("/proc/meminfo");
  std::string name;
  long long kb = 0;
  while (in >> name) {
    if (name == "MemTotal:") {
      // The file counts in kB: 8388608 becomes 8192 MB.
      if (in >> kb && kb > 0) return static_cast<int>(kb / 1024);
      break;
    }
    // Skips the rest of the line, so the next word read is a field name.
    in.ignore(1 << 12, '\n');
  }
  Debug::LogError("SystemInfo: cannot read the memory size; assuming " +
                  std::to_string(kFallbackMb) + " MB");
  return kFallbackMb;
}
}  // namespace

int SystemInfo::systemMemorySize() {
  if (Override() > 0) return Override();
  // Read on the first call without an override; a failed read is cached too, so its error is
  // logged once.
  static const int real = ReadMemInfo();
  return real;
}

void SystemInfo::SetSystemMemorySize(int megabytes) {
  RegisterStaticReset("SystemInfo::memory", [] { Override() = 0; });
  Override() = megabytes > 0 ? megabytes : 0;
}

}  // namespace tv
