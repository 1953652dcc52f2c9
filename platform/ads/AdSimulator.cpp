#include "platform/ads/AdSimulator.h"

#include "platform/ads/AdMainThread.h"

#include <utility>
#include <vector>

#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/io/Debug.h"
#include "engine/time/Time.h"

namespace tv {
namespace {
// Pending call-backs of the current world, run at the end of a frame once due.
class AdCallbackQueue final : public WorldService {
 public:
  static constexpr FramePhase kPhase = FramePhase::EndOfFrame;
  static constexpr int kOrder = 0;
  void Add(double due, std::function<void()> call) { pending_.push_back({due, std::move(call)}); }
  void Run(FramePhase) override {
    const double now = Time::realtimeSinceStartup;
    // A call-back may ask for another ad; that one waits at least for the next frame.
    std::vector<Entry> due;
    for (size_t i = 0; i < pending_.size();) {
      if (pending_[i].due <= now) {
        due.push_back(std::move(pending_[i]));
        pending_.erase(pending_.begin() + static_cast<long>(i));
      } else {
        ++i;
      }
    }
    for (auto& e : due) e.call();
  }

 private:
  struct Entry {
    double due;
    std::function<void()> call;
  };
  std::vector<Entry> pending_;
};
}  // namespace

namespace {
// The simulated networks are the device's: their answers hold across a game restart and start
// over with the next host.
const bool kAdsReset = TV_STATIC_RESET(
    "AdSimulator", [] { AdSimulator::Get().Reset(); }, StaticScope::Host);
}  // namespace

AdSimulator& AdSimulator::Get() {
  (void)kAdsReset;
  static AdSimulator sim;
  return sim;
}

void AdSimulator::Reset() {
  settings = Settings{};
  rewardedRequests = interstitialRequests = bannerRequests = 0;
}

void AdSimulator::After(float seconds, std::function<void()> call) {
  // No delay: at this frame's end, never inside the request (no real network answers there).
  if (seconds <= 0) {
    AdMainThread::Post(std::move(call));
    return;
  }
  Deliver(seconds, std::move(call));
}

bool AdSimulator::TakeUnitLoad(const std::string& unitId) {
  auto it = settings.unitFailures.find(unitId);
  if (it == settings.unitFailures.end() || it->second == 0) return true;
  if (it->second > 0) --it->second;
  return false;
}

void AdSimulator::Deliver(float delay, std::function<void()> call) {
  World* w = World::TryCurrent();
  if (!w) {
    Debug::LogError("AdSimulator: an ad was requested with no running world; no answer");
    return;
  }
  w->Service<AdCallbackQueue>().Add(Time::realtimeSinceStartup + delay, std::move(call));
}

void AdSimulator::RequestRewarded(std::function<void(RewardedOutcome)> done) {
  ++rewardedRequests;
  const RewardedOutcome outcome = settings.rewarded;
  const bool plays = outcome == RewardedOutcome::Complete || outcome == RewardedOutcome::Close;
  Deliver(plays ? settings.latency : 0.0f, [done = std::move(done), outcome] {
    if (done) done(outcome);
  });
}

void AdSimulator::ShowInterstitial(std::function<void(bool)> done) {
  ++interstitialRequests;
  const bool shown = settings.interstitialAvailable;
  Deliver(shown ? settings.latency : 0.0f, [done = std::move(done), shown] {
    if (done) done(shown);
  });
}

void AdSimulator::LoadBanner(std::function<void(bool)> done) {
  ++bannerRequests;
  const bool filled = settings.bannerFill;
  Deliver(settings.latency, [done = std::move(done), filled] {
    if (done) done(filled);
  });
}

}  // namespace tv
