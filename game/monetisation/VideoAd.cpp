/*
 * Runs a ladder of up to five rewarded videos, with videoAds as the count of steps done. Ask
 * requests a video and runs the given grant only from the reward call-back. Watched raises the
 * count, pays, opens the reward panel with the medium rectangle and lets Advance move the open
 * step along. DoubleRewGrant reads the same count to pay that step's amount once more, then has
 * paneloff close the panel and the rectangle.
 */
#include "game/monetisation/VideoAd.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/garage/UIManager.h"
#include "game/monetisation/AdManager.h"
#include "game/profile/PlayerInventory.h"

namespace tv {

void VideoAd::Reflect(Reflector<VideoAd>& r) {
  TV_FIELD(r, VideoAdBtns);
  TV_FIELD(r, Flares);
  TV_FIELD(r, DisableImage);
  TV_FIELD(r, videoAds);
  TV_FIELD(r, watchedVideos);
  TV_FIELD(r, RewardPanel);
  TV_FIELD(r, DoubleRewbtn);
  TV_FIELD(r, Reward_text);
  TV_FIELD(r, handler);
  TV_OP(r, RewardVideo1);
  TV_OP(r, RewardVideo2);
  TV_OP(r, RewardVideo3);
  TV_OP(r, RewardVideo4);
  TV_OP(r, RewardVideo5);
  TV_OP(r, vid1);
  TV_OP(r, vid2);
  TV_OP(r, vid3);
  TV_OP(r, vid4);
  TV_OP(r, vid5);
  TV_OP(r, RewardVideostore);
  TV_OP(r, adhazar);
  TV_OP(r, DoubleRew);
  TV_OP(r, DoubleRewGrant);
  TV_OP(r, paneloff);
  TV_OP(r, ShowReward);
}

namespace {
// Changes only whether the button reacts, not whether it is seen; a null object or one without a
// Button is skipped.
void SetPressable(const Ref<GameObject>& go, bool on) {
  if (!go) return;
  if (auto* b = go->GetComponent<Button>()) b->interactable = on;
}
void Show(const Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
}  // namespace

// One counter walks all three lists; in each, the first element past the steps watched is
// switched on and that list's walk stops (with both at 0: step 1 of each list).
void VideoAd::Start() {
  handler = FindObjectOfType<AdManager>();
  for (const auto& b : VideoAdBtns)
    if (++watchedVideos > videoAds) {
      SetPressable(b, true);
      break;
    }
  for (const auto& f : Flares)
    if (++watchedVideos > videoAds) {
      Show(f, true);
      break;
    }
  for (const auto& c : DisableImage)
    if (++watchedVideos > videoAds) {
      Show(c, false);
      break;
    }
}

void VideoAd::Ask(void (VideoAd::*grant)()) {
  if (!handler) return;
  // The reward may arrive after this component is gone, so the call-back holds a Ref and tests it
  // before calling the grant.
  Ref<VideoAd> self(this);
  handler->ShowRewardedAd([self, grant] {
    if (self) (self.get()->*grant)();
  });
}

// Cash goes through the menu controller where there is one (it refreshes the displays).
void VideoAd::Pay(int cash) {
  // Only one of the two is called, so the cash is not paid twice; with neither present it is
  // dropped.
  if (UIManager* ui = UIManager::Instance.get())
    ui->UpdateCash(cash);
  else if (PlayerInventory* inv = PlayerInventory::Instance.get())
    inv->UpdateCash(cash);
}

void VideoAd::Watched(int cash) {
  // Must come before Advance, which reads the new count.
  ++videoAds;
  Pay(cash);
  Show(DoubleRewbtn, true);
  Show(RewardPanel, true);
  if (Reward_text) Reward_text->text = std::to_string(cash);
  if (handler) handler->showingMRECBanner();
  Advance();
}

// Opens the step at index n and closes the one before it. With n = 2 the third button becomes
// pressable and the second stops being so; with n = 5 the fifth is closed and nothing opens. The
// size checks allow lists shorter than five.
void VideoAd::Advance() {
  const int n = videoAds;
  const size_t i = static_cast<size_t>(n);
  if (n <= 4) {
    if (i < VideoAdBtns.size()) SetPressable(VideoAdBtns[i], true);
    if (i < Flares.size()) Show(Flares[i], true);
    if (i < DisableImage.size()) Show(DisableImage[i], false);
  }
  if (n >= 1 && n <= 5) {
    const size_t j = i - 1;
    if (j < VideoAdBtns.size()) SetPressable(VideoAdBtns[j], false);
    if (j < Flares.size()) Show(Flares[j], false);
    if (j < DisableImage.size()) Show(DisableImage[j], true);
  }
}

// Pays a fixed 1000 and leaves the video count and the panel as they are.
void VideoAd::adhazar() { Pay(1000); }

void VideoAd::DoubleRewGrant() {
  static const int kCash[] = {150, 250, 350, 500, 750};
  if (videoAds >= 1 && videoAds <= 5) {
    // The count is already raised by now, hence the -1: after the third video this pays another
    // 350 and the panel reads 700.
    const int cash = kCash[videoAds - 1];
    Pay(cash);
    if (Reward_text) Reward_text->text = std::to_string(cash * 2);
    // The panel stays up for a second with the new total. The method is named by a string, so a
    // rename must change this too.
    Invoke("paneloff", 1.0f);
  }
  // Outside the range check, so the button goes away even when nothing was paid.
  Show(DoubleRewbtn, false);
}

void VideoAd::paneloff() {
  Show(RewardPanel, false);
  if (handler) handler->hidingMRECBanner();
}

// Shows the caller's text only: no cash is paid and the medium rectangle is not asked for.
void VideoAd::ShowReward(const std::string& text) {
  Show(RewardPanel, true);
  if (Reward_text) Reward_text->text = text;
}

}  // namespace tv
