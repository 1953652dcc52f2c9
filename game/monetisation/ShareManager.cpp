#include "game/monetisation/ShareManager.h"

#include "engine/io/Debug.h"
#include "platform/device/DesktopDevice.h"

namespace tv {

void ShareManager::Reflect(Reflector<ShareManager>& r) {
  TV_FIELD(r, FirstTimeShareReward);
  TV_FIELD(r, GameSmartLink);
  TV_OP(r, ShareNow);
}

void ShareManager::Awake() { ClaimInstance(Instance, this); }

std::string ShareManager::ShareText(bool _WithScreenshot) const {
  // The two texts differ only in the blank between the hashtags.
  const std::string text = _WithScreenshot ? "جرب هذي اللعبة مرة حلوة\n #Tarvolo #Qamzora\n"
                                           : "جرب هذي اللعبة مرة حلوة\n #Tarvolo#Qamzora\n";
  return text + GameSmartLink;
}

void ShareManager::ShareNow(bool _WithScreenshot) {
  // No picture is attached either way.
  const std::string text = ShareText(_WithScreenshot);
  if (DesktopDevice* d = DesktopDevice::Current()) {
    d->ShareText(text);
    return;
  }
  Debug::Log("Share: " + text);
}

}  // namespace tv
