#include "platform/device/ShareSheet.h"

#include "engine/core/Statics.h"
#include "engine/io/Debug.h"
#include "platform/device/DesktopDevice.h"

namespace tv {

ShareSheet& ShareSheet::Get() {
  static ShareSheet sheet;
  return sheet;
}

void ShareSheet::Share(const std::string& text) {
  // What one world shared is not the next world's business.
  RegisterStaticReset("ShareSheet::shared", [] { Get().Clear(); });
  shared_.push_back(text);
  // On the desktop the text goes to the clipboard when the window offers one, with a toast.
  if (DesktopDevice* d = DesktopDevice::Current()) {
    d->ShareText(text);
    return;
  }
  Debug::Log("Share sheet: " + text);
}

}  // namespace tv
