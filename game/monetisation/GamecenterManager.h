#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"

namespace tv {

// The leaderboard and sign-in hook. No leaderboard service exists behind it, so every operation
// is a no-op; callers reach it through Instance.
class GamecenterManager : public MonoBehaviour {
  TV_CLASS(GamecenterManager, MonoBehaviour)
 public:
  static void Reflect(Reflector<GamecenterManager>& r);
  static inline Ref<GamecenterManager> Instance;

  void Awake() override;

  void AuthenticateUser() {}
  void InitRateUs() {}
  void ShowLeaderboard() {}
  void PostScoreOnLeaderboard(int) {}
};

}  // namespace tv
