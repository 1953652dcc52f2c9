#pragma once
#include <functional>
#include <map>
#include <string>

namespace tv {

// How a rewarded video ends: watched to the end (reward earned), closed early, failed to show,
// or no video was ready.
enum class RewardedOutcome { Complete, Close, Fail, Unavailable };

// The ad networks as the game sees them, simulated. A test or QA script says how each format
// answers from now on; requests answer through call-backs on the main loop (at the end of a
// frame, after `latency` seconds of real time, since ads do not run on game time). The settings
// belong to the device, not the game: they outlive a world, so a game restart keeps them.
// Call-backs still pending when the world is torn down are dropped with it.
// The other full-screen format (the app-open ad) answers like ShowInterstitial; medium rectangles
// and the second network's banners load like LoadBanner.
class AdSimulator {
 public:
  static AdSimulator& Get();

  struct Settings {
    RewardedOutcome rewarded = RewardedOutcome::Complete;
    bool interstitialAvailable = true;
    bool bannerFill = true;
    float latency = 0.5f;   // real seconds until a shown ad closes or a banner answers
    float loadLatency = 0;  // real seconds until a load answers (0: at the next frame's end)
    bool appOpenAvailable = true;
    bool consent = false;                  // the player has answered the consent dialog
    std::string networkName = "AppLovin";  // who served the mediation's impressions
    double revenue = 0.002;                // US dollars per mediation impression
    bool secondNetworkFill = true;
    int secondNetworkPaidMicros = 2500;  // one paid second-network impression, millionths
    bool workerThreadEvents = true;      // some events arrive from the network's own thread
    // Loads of a unit id that fail before it fills (-1: it never fills).
    std::map<std::string, int> unitFailures;
  };
  Settings settings;
  void Reset();  // default answers, counters at 0
  // One load of this unit id: false when it is scripted to fail now (and counts one down).
  bool TakeUnitLoad(const std::string& unitId);
  // Runs `call` on the main loop after `seconds` of real time (how the networks answer); with
  // no delay at all it runs at the end of this frame.
  void After(float seconds, std::function<void()> call);

  // The readiness checks an ad manager makes before showing a full-screen ad.
  bool RewardedReady() const { return settings.rewarded != RewardedOutcome::Unavailable; }
  bool InterstitialReady() const { return settings.interstitialAvailable; }

  // Shows a rewarded video; `done` hears how it ended. Unavailable and Fail answer on the next
  // frame's end, the others once the video has played.
  void RequestRewarded(std::function<void(RewardedOutcome)> done);
  // Shows an interstitial; `done(true)` when it closed, `done(false)` at the next frame's end when
  // none was ready.
  void ShowInterstitial(std::function<void(bool shown)> done);
  // Loads a banner; `done(filled)`.
  void LoadBanner(std::function<void(bool filled)> done);

  // What was asked, for tests.
  int rewardedRequests = 0;
  int interstitialRequests = 0;
  int bannerRequests = 0;

 private:
  void Deliver(float delay, std::function<void()> call);
};

}  // namespace tv
