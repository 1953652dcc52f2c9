/*
 * Fills the two texts each time the panel is enabled. The figures are a snapshot: later changes
 * show only after the next enable.
 */
#include "game/gameplay/FailScoreUpdate.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/gameplay/ScoreManager.h"

namespace tv {

void FailScoreUpdate::Reflect(Reflector<FailScoreUpdate>& r) {
  TV_FIELD(r, TopSpeed);
  TV_FIELD(r, TOTALDirft);
}

void FailScoreUpdate::OnEnable() {
  if (TopSpeed) TopSpeed->text = std::to_string(PlayerPrefs::GetInt("TopSpeed"));
  if (TOTALDirft) {
    // Without a ScoreManager the drift total reads 0.
    ScoreManager* score = ScoreManager::instance.get();
    TOTALDirft->text = std::to_string(score ? score->TotalScoreCounter : 0);
  }
}

}  // namespace tv
