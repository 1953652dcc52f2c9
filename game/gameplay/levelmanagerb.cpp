/*
 * Sets the scene up on waking from the stored "Mode": 1 activates the picked level and the
 * particle object, 2 only the particle object, and other values leave both as the scene has them.
 */
#include "game/gameplay/levelmanagerb.h"

#include <string>

#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "game/monetisation/AdManager.h"
#include "platform/analytics/Analytics.h"

namespace tv {

void levelmanagerb::Reflect(Reflector<levelmanagerb>& r) {
  TV_FIELD(r, levels);
  TV_FIELD(r, SpawnPoints);
  TV_FIELD(r, Particle3d);
  TV_OP(r, ActivateLevel);
}

// Registers without a duplicate test: the scene holds one.
void levelmanagerb::Awake() {
  ClaimInstance(instance, this, InstancePolicy::NewestWins);
  const int mode = PlayerPrefs::GetInt("Mode", 0);
  if (mode == 1) {
    ActivateLevel();
    if (Particle3d) Particle3d->SetActive(true);
  } else if (mode == 2) {
    if (Particle3d) Particle3d->SetActive(true);
  }
}

void levelmanagerb::ActivateLevel() {
  const int levelNo = PlayerPrefs::GetInt("levelNo", 0);
  // With levelNo 3, entry 3 is activated and the others among the first ten are destroyed, not
  // just hidden. A list shorter than ten yields null for the rest, which is skipped.
  for (int i = 0; i < 10; ++i) {
    GameObject* level =
        i < static_cast<int>(levels.size()) ? levels[static_cast<size_t>(i)].get() : nullptr;
    if (i == levelNo) {
      if (level) level->SetActive(true);
      if (AdManager* ads = FindObjectOfType<AdManager>()) ads->showingMRECBanner();
    } else if (level) {
      Destroy(level);
    }
  }
  Analytics::LogEvent("Gp_CareerMode_Level" + std::to_string(levelNo) + "Playing");
}

}  // namespace tv
