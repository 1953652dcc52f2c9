#pragma once
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace tv {
class PlayerInventory;
class SharedObject;
class UIManager;
class AdManager;
class Slider;
class Text;
class Image;
class Camera;
class OrbitListener;
}  // namespace tv

namespace tv::test {

// Three car models: 0 for sale at 1000, 1 owned by default, 2 for sale at 5000 and paintable.
// Each has four wheels (with wheel colliders) listed in its CarBodiesHolder. Three rim models.
void RegisterGarageTestPrefabs();
constexpr int kGarageCars = 3;
constexpr int kGarageRims = 3;
std::string GarageCarModel(int i);  // "GarageTestCar<i>"

// A garage built the way the scene file builds it: the profile, the shared car record, the ad
// manager, the catalogue on the UIManager's object, every panel it shows and hides, the sliders
// bound to their handlers, and the camera with its anchors.
struct GarageTestScene {
  explicit GarageTestScene(int initialCash = 0, bool withAds = true);

  PlayerInventory* inv = nullptr;
  SharedObject* shared = nullptr;
  AdManager* ads = nullptr;
  UIManager* ui = nullptr;
  Camera* cam = nullptr;
  OrbitListener* orbit = nullptr;
  Slider* suspension = nullptr;
  Slider* camber = nullptr;
  Text* cash = nullptr;
  Text* videoText = nullptr;
  Image* storeSpeed = nullptr;
  Image* storeHealth = nullptr;
  GameObject* purchase = nullptr;
  GameObject* play = nullptr;
  GameObject* videoButton = nullptr;
  GameObject* popup = nullptr;
  std::vector<GameObject*> highlights;
  std::vector<GameObject*> finishMarkers;
};

}  // namespace tv::test
