/*
 * Opens the level grid up to the stored progress, marks the chosen level and stores the choice
 * under "levelNo". levelstats or ChangeLevel must run before onLevelSelect, which checks against
 * the unlockedlevel field they fill.
 */
#include "game/garage/DriftLevelSelection.h"

#include <fmt/format.h>

#include "engine/io/Debug.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "platform/analytics/Analytics.h"

namespace tv {
namespace {
// Null for an index outside the list, so lists shorter than the level count are tolerated.
template <class T>
T* At(const std::vector<Ref<T>>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].get() : nullptr;
}
void Show(const std::vector<Ref<GameObject>>& list, int i, bool on) {
  if (GameObject* g = At(list, i)) g->SetActive(on);
}
}  // namespace

void DriftLevelSelection::Reflect(Reflector<DriftLevelSelection>& r) {
  TV_FIELD(r, levels);
  TV_FIELD(r, LockImage);
  TV_FIELD(r, levelcomplete);
  TV_FIELD(r, levelselected);
  TV_FIELD(r, unlockedlevel);
  TV_OP(r, levelstats);
  TV_OP(r, onLevelSelect);
  TV_OP(r, ChangeLevelAndSelect);
}

void DriftLevelSelection::Start() { Time::timeScale = 1.0f; }

// A stored value past the grid (a shrunk level list) opens the whole grid; a negative one only
// level 0, which is always open.
int DriftLevelSelection::ReadUnlocked() const {
  const int stored = PlayerPrefs::GetInt("unlockedlevel", 0);
  const int last = static_cast<int>(levels.size()) - 1;
  // With 10 levels, 12 becomes 9 and -3 becomes 0. An empty grid has no upper limit.
  if (stored < 0 || (last >= 0 && stored > last)) {
    const int fixed = stored < 0 ? 0 : last;
    Debug::LogError(
        fmt::format("unlockedlevel {} is outside the level grid; using {}", stored, fixed));
    return fixed;
  }
  return stored;
}

// Only opens levels and never locks one again. It then selects the highest open level, overwriting
// the stored "levelNo".
void DriftLevelSelection::levelstats() {
  unlockedlevel = ReadUnlocked();
  for (int i = 0; i <= unlockedlevel; ++i) {
    Show(LockImage, i, false);
    if (Button* b = At(levels, i)) b->interactable = true;
  }
  ChangeLevel(unlockedlevel, true);
}

// Resets every open level first, then flips the chosen one: its levelcomplete object is shown and
// its levelselected object hidden.
void DriftLevelSelection::ChangeLevel(int level, bool SelectLevel) {
  unlockedlevel = ReadUnlocked();
  for (int i = 0; i <= unlockedlevel; ++i) {
    Show(levelcomplete, i, false);
    Show(levelselected, i, true);
  }
  Show(levelcomplete, level, true);
  Show(levelselected, level, false);
  if (SelectLevel) PlayerPrefs::SetInt("levelNo", level);
}

void DriftLevelSelection::onLevelSelect(int Levelno) {
  if (Levelno > unlockedlevel || Levelno < 0) return;
  PlayerPrefs::SetInt("levelNo", Levelno);
  // Passes false because "levelNo" is already stored.
  ChangeLevel(PlayerPrefs::GetInt("levelNo"), false);
  Analytics::LogEvent("LS_Level_Select_No" + std::to_string(Levelno));
}

}  // namespace tv
