#include "game/monetisation/ShareManager.h"

#include "platform/device/ShareSheet.h"

namespace tv {

void ShareManager::Reflect(Reflector<ShareManager>& r) {
  TV_FIELD(r, FirstTimeShareReward);
  TV_FIELD(r, GameSmartLink);
  TV_OP(r, ShareNow);
}

void ShareManager::Awake() { ClaimInstance(Instance, this, InstancePolicy::FirstWins); }

std::string ShareManager::ShareText(bool _WithScreenshot) const {
  // The two texts differ only in the blank between the hashtags; no picture goes with either.
  const std::string text = _WithScreenshot ? "جرب هذي اللعبة مرة حلوة\n #Tarvolo #Qamzora\n"
                                           : "جرب هذي اللعبة مرة حلوة\n #Tarvolo#Qamzora\n";
  return text + GameSmartLink;
}

void ShareManager::ShareNow(bool _WithScreenshot) {
  ShareSheet::Get().Share(ShareText(_WithScreenshot));
}

}  // namespace tv
