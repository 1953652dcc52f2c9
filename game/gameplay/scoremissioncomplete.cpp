#include "game/gameplay/scoremissioncomplete.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/monetisation/AdManager.h"

namespace tv {

void scoremissioncomplete::Reflect(Reflector<scoremissioncomplete>& r) {
  r.Field("failPanel", &scoremissioncomplete::failPanel);
  r.Field("LevelCompleted", &scoremissioncomplete::LevelCompleted);
}

// This level's fail panel comes with the medium rectangle.
void scoremissioncomplete::ShowFailPanel() {
  if (AdManager* ads = FindObjectOfType<AdManager>()) ads->showingMRECBanner();
  LevelFinish::ShowFailPanel();
}

}  // namespace tv
