#include "game/monetisation/VideoAd.h"

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/monetisation/AdManager.h"

namespace tv {

void VideoAd::Reflect(Reflector<VideoAd>& r) {
  TV_FIELD(r, RewardPanel);
  TV_FIELD(r, Reward_text);
  TV_FIELD(r, handler);
  TV_OP(r, ShowReward);
  TV_OP(r, paneloff);
}

void VideoAd::Start() { handler = FindObjectOfType<AdManager>(); }

void VideoAd::ShowReward(const std::string& text) {
  if (Reward_text) Reward_text->text = text;
  if (RewardPanel) RewardPanel->SetActive(true);
}

void VideoAd::paneloff() {
  if (RewardPanel) RewardPanel->SetActive(false);
  if (handler) handler->hidingMRECBanner();
}

}  // namespace tv
