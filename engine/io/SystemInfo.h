#pragma once

namespace tv {

struct SystemInfo {
  // Device memory in megabytes, from /proc/meminfo (4096 when it cannot be read).
  static int systemMemorySize();
  // Tests: pretend the device has this much; 0 or less goes back to the real value.
  static void SetSystemMemorySize(int megabytes);
};

}  // namespace tv
