#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ads/AdTypes.h"

namespace tv {

// The ad mediation SDK as the game uses it: start-up with a completion event, a consent query,
// and per format load / readiness / show with the SDK's events. This is the desktop and test
// back end: a simulated network driven by AdSimulator's settings (fill, latency, failures per
// unit id, the player's choice for a video, revenue). Like a real SDK it may raise events on a
// thread of its own; subscribers must hand their work to the main loop (AdMainThread).
class MediationSdk {
 public:
  enum class Format { Banner, MRec, Interstitial, Rewarded, AppOpen };
  using Handler = std::function<void(const std::string& unitId, const AdInfo& info)>;
  using ErrorHandler = std::function<void(const std::string& unitId, const std::string& error)>;

  struct Events {
    std::vector<Handler> loaded, displayed, clicked, hidden, expanded, collapsed, revenuePaid,
        rewardEarned;
    std::vector<ErrorHandler> loadFailed, displayFailed;
  };

  static MediationSdk& Get();

  // Start-up.
  std::vector<std::function<void()>> onSdkInitialized;
  void InitializeSdk();
  bool HasUserConsent() const;
  bool initialized() const { return initialized_; }

  Events& EventsOf(Format f) { return events_[f]; }

  // Banners and medium rectangles: made once, loaded and refreshed by the SDK itself.
  void CreateBanner(Format f, const std::string& unitId, AdPosition position);
  void SetPlacement(Format f, const std::string& unitId, const std::string& placement);
  void ShowBanner(Format f, const std::string& unitId);
  void HideBanner(Format f, const std::string& unitId);
  bool BannerVisible(Format f) const;
  AdPosition BannerPosition(Format f) const;

  // Full-screen formats.
  void Load(Format f, const std::string& unitId);
  bool IsReady(Format f, const std::string& unitId) const;
  void Show(Format f, const std::string& unitId, const std::string& placement = {},
            const std::string& customData = {});
  bool fullScreenShowing() const { return showing_ != nullptr; }

  // What was asked, for tests.
  int loadRequests(Format f) const;
  int showRequests(Format f) const;
  int shownCount(Format f) const;

  void Reset();  // a fresh SDK (a new host)

 private:
  struct Slot {
    std::string unitId;
    AdPosition position = AdPosition::BottomCenter;
    bool visible = false, loaded = false, paid = false;
    bool ready = false, loading = false;
    int loads = 0, shows = 0, shown = 0;
  };
  void Raise(Format f, std::vector<Handler> Events::*list, const std::string& unit, double revenue);
  void RaiseError(Format f, std::vector<ErrorHandler> Events::*list, const std::string& unit,
                  const std::string& error);
  AdInfo InfoFor(Format f, const std::string& unit, double revenue) const;
  void Later(float seconds, std::function<void()> call);
  Slot& SlotOf(Format f) { return slots_[f]; }

  std::map<Format, Events> events_;
  std::map<Format, Slot> slots_;
  const Slot* showing_ = nullptr;
  bool initialized_ = false;
};

}  // namespace tv
