#include "game/monetisation/AdManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Debug.h"
#include "platform/ads/AdSimulator.h"

namespace tv {

void AdManager::Reflect(Reflector<AdManager>& r) {
  TV_OP(r, ShowInterstitial);
  TV_OP(r, showingBanner);
  TV_OP(r, hidingBanner);
  TV_OP(r, showingMRECBanner);
  TV_OP(r, hidingMRECBanner);
  r.Property("bannerShown", &AdManager::bannerShown);
  r.Property("mrecShown", &AdManager::mrecShown);
  r.Property("fullScreenAdShowing", &AdManager::fullScreenAdShowing);
}

void AdManager::Awake() { ClaimInstance(Instance, this, InstancePolicy::FirstWins); }

void AdManager::Start() {
  if (Instance.get() == this) DontDestroyOnLoad(gameObject);
}

void AdManager::ShowInterstitial() {
  AdSimulator& ads = AdSimulator::Get();
  if (!ads.InterstitialReady() || fullScreen_) return;
  fullScreen_ = true;
  Ref<AdManager> self(this);
  ads.ShowInterstitial([self](bool) {
    if (self) self->fullScreen_ = false;
  });
}

void AdManager::ShowRewardedAd(RewardUserDelegate _delegate) {
  AdSimulator& ads = AdSimulator::Get();
  if (!ads.RewardedReady() || fullScreen_) return;
  fullScreen_ = true;
  Ref<AdManager> self(this);
  // The simulator answers at a frame's end, so the grant never runs inside this call.
  ads.RequestRewarded([self, grant = std::move(_delegate)](RewardedOutcome outcome) {
    if (!self) return;
    self->fullScreen_ = false;
    if (outcome == RewardedOutcome::Complete && grant) grant();
  });
}

void AdManager::showingBanner() {
  if (bannerShown_) return;
  bannerShown_ = true;
  Ref<AdManager> self(this);
  AdSimulator::Get().LoadBanner([self](bool filled) {
    if (self && !filled) Debug::Log("AdManager: no banner to show");
  });
}

void AdManager::hidingBanner() { bannerShown_ = false; }

void AdManager::showingMRECBanner() {
  if (mrecShown_) return;
  mrecShown_ = true;
  AdSimulator::Get().LoadBanner(nullptr);
}

void AdManager::hidingMRECBanner() { mrecShown_ = false; }

}  // namespace tv
