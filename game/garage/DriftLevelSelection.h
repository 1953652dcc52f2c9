#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace tv {

class Button;

// The career's level grid: unlocked levels are tappable, the chosen one is highlighted and
// written to "levelNo" for the career scene.
class DriftLevelSelection : public MonoBehaviour {
  TV_CLASS(DriftLevelSelection, MonoBehaviour)
 public:
  static void Reflect(Reflector<DriftLevelSelection>& r);

  // All indexed by level and of one length.
  std::vector<Ref<Button>> levels;
  std::vector<Ref<GameObject>> LockImage;
  std::vector<Ref<GameObject>> levelcomplete;  // highlight of the chosen level
  std::vector<Ref<GameObject>> levelselected;  // normal look of an unlocked level
  int unlockedlevel = 0;

  void Start() override;
  void levelstats();
  void onLevelSelect(int Levelno);
  void ChangeLevel(int level, bool SelectLevel);
  // Registered form of ChangeLevel for bindings: operations take one argument.
  void ChangeLevelAndSelect(int level) { ChangeLevel(level, true); }

 private:
  int ReadUnlocked() const;
};

}  // namespace tv
