#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"

namespace tv {
class CarCustomization;
class CarParts;
class ListManager;
class MeshRenderer;
class Text;
class AdManager;
}  // namespace tv

namespace tv::test {

// Catalogues: wheels 0 (open), 1 (2 videos), 2 (open); three of each colour (0 open, 1 behind 3
// videos, 2 open); spoilers 0 and 1 (1 behind 1 video); neon 0 behind 2 videos, 1 open; spoiler
// colours two open entries. Wheel models "KitWheel0".."KitWheel2".
void RegisterBodyKitCatalogues(int stripEntries = 0);  // > 0: that many open body colours instead

// A customizable car (CarNumber 3) with four mounts each holding "Stock", a spoiler per entry,
// an underglow, and the customization screen with a horizontal strip: buttons 100 wide with 10
// spacing in a 400 wide window.
struct BodyKitTestScene {
  explicit BodyKitTestScene(bool withAds = false, int carNumber = 3, int startTyer = 0);
  GameObject* car = nullptr;
  CarParts* parts = nullptr;
  CarCustomization* custom = nullptr;
  ListManager* list = nullptr;
  GameObject* scroll = nullptr;
  GameObject* buttons = nullptr;
  GameObject* buyBtn = nullptr;
  Text* count = nullptr;
  MeshRenderer* body = nullptr;
  Material paint, neon, rim;
  AdManager* ads = nullptr;

  // The wheel model each mount holds (the first live child), by mount FL, FR, RL, RR.
  std::vector<GameObject*> Wheels() const;
  // Which catalogue wheel a mount holds (-1: the stock wheel), by its mesh.
  int WheelKind(int mount) const;
  // Taps the strip button now showing `position` (as the UI would: it becomes the selection).
  bool Tap(int position);
};

}  // namespace tv::test
