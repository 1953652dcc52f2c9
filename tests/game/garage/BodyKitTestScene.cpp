/*
 * Builds a small car-customization world for tests: catalogue data and prefabs on one side, a car
 * and its strip screen on the other. RegisterBodyKitCatalogues fills the catalogues and registers
 * the wheel and button prefabs; the scene constructor instantiates that button as its strip
 * template, so registration has to come first. Tap drives the strip the constructor wired up,
 * while Wheels and WheelKind read back what the car's mounts hold. WheelKind depends on the mesh
 * names given by the wheel prefabs, so the two must change together.
 */
#include "tests/game/garage/BodyKitTestScene.h"

#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/io/Json.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/garage/CarCustomization.h"
#include "game/garage/CarParts.h"
#include "game/garage/CustomizationCatalogue.h"
#include "game/garage/ListItem.h"
#include "game/garage/ListManager.h"
#include "game/monetisation/AdManager.h"
#include "platform/vehicle/CarController.h"

namespace tv::test {
namespace {
// Only the entry at `locked` needs videos and starts closed. With locked = 1, entry 1 has red 0.1,
// costs 100 coins and asks for 3 videos, while entries 0 and 2 cost 0 and 200 and are open. An
// index outside 0..2 leaves all three open.
Json Colours(int locked) {
  Json a = Json::array();
  for (int i = 0; i < 3; ++i)
    a.push_back({{"color", {0.1 * i, 0.2, 0.3, 1}},
                 {"ColorImage", "UI/Swatch"},
                 {"TotalVideo", i == locked ? 3 : 0},
                 {"WatchedVideo", 0},
                 {"CoinsPrice", 100 * i},
                 {"Unlocked", i != locked}});
  return a;
}
}  // namespace

void RegisterBodyKitCatalogues(int stripEntries) {
  Json d = Json::object();
  d["ChangableWheels"] = Json::array();
  for (int i = 0; i < 3; ++i)
    d["ChangableWheels"].push_back({{"wheel", "KitWheel" + std::to_string(i)},
                                    {"WheelIcon", "UI/Wheel" + std::to_string(i)},
                                    {"WheelPrice", 500 * i},
                                    {"totalVideos", i == 1 ? 2 : 0},
                                    {"watchVideo", 0},
                                    {"Unlocked", i != 1}});
  d["ColorChange"] = Colours(1);
  // Replaces the three colours instead of adding to them. These entries carry no price or video
  // fields, so the strip can be made any length without a locked entry in it.
  if (stripEntries > 0) {
    d["ColorChange"] = Json::array();
    for (int i = 0; i < stripEntries; ++i)
      d["ColorChange"].push_back({{"color", {1, 1, 1, 1}}, {"Unlocked", true}});
  }
  d["ChangeSpolier"] =
      Json::array({{{"SpolierNumber", 0}, {"Unlocked", true}},
                   {{"SpolierNumber", 1}, {"totalVideos", 1}, {"Unlocked", false}}});
  d["ChangeRimColor"] = Colours(1);
  d["TrailLightColor"] = Colours(1);
  d["ChangeSmoke"] = Colours(1);
  d["ChangeNeo"] =
      Json::array({{{"colorN", {1, 0, 0, 1}},
                    {"ColorE", {0.5, 0, 0, 1}},
                    {"TotalVideo", 2},
                    {"Unlocked", false}},
                   {{"colorN", {0, 0, 1, 1}}, {"ColorE", {0, 0, 0.5, 1}}, {"Unlocked", true}}});
  d["SpoilerColor"] = Json::array({{{"Unlocked", true}}, {{"Unlocked", true}}});
  customization::RegisterCatalogues(d);
  // Each prefab name is registered once: a later call finds it and skips it, while the catalogues
  // above are passed in again. `i` is captured by value because the factory can run long after
  // this loop has ended.
  for (int i = 0; i < 3; ++i)
    if (!Prefabs::Has("KitWheel" + std::to_string(i)))
      Prefabs::Register("KitWheel" + std::to_string(i), [i](Transform* parent) {
        GameObject* w = GameObject::Create("KitWheel" + std::to_string(i), parent);
        w->transform()->SetLocalScale({0.68f, 0.68f, 0.68f});
        // The last character is the catalogue index that WheelKind reads back, so indexes have to
        // stay at one digit.
        w->AddComponent<MeshFilter>()->mesh = "Wheel:" + std::to_string(i);
        return w;
      });
  if (!Prefabs::Has("KitButton"))
    Prefabs::Register("KitButton", [](Transform* parent) {
      // The scope delays component start-up, so `btn` and `lockImage` are filled in before
      // ListItem starts.
      World::ConstructionScope scope;
      GameObject* b = GameObject::Create("Item", parent);
      b->AddComponent<RectTransform>()->SetSizeDelta({100, 80});
      b->AddComponent<Image>();
      auto* btn = b->AddComponent<Button>();
      GameObject* lock = GameObject::Create("Lock", b->transform());
      auto* item = b->AddComponent<ListItem>();
      item->btn = btn;
      item->lockImage = lock;
      return b;
    });
}

// Needs RegisterBodyKitCatalogues to have run, because the strip template comes from the KitButton
// prefab. One construction scope spans the whole body, so components start only after the
// references assigned further down are in place.
BodyKitTestScene::BodyKitTestScene(bool withAds, int carNumber, int startTyer) {
  World::ConstructionScope scope;
  if (withAds) ads = GameObject::Create("AdManager")->AddComponent<AdManager>();
  GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  paint = Material("KitPaint");
  neon = Material("KitNeon");
  rim = Material("KitRim");

  car = GameObject::Create("KitCar");
  car->AddComponent<Rigidbody>()->SetIsKinematic(true);
  auto* cc = car->AddComponent<CarController>();
  GameObject* hull = GameObject::Create("Hull", car->transform());
  body = hull->AddComponent<MeshRenderer>();
  body->SetSharedMaterials({paint});
  GameObject* glow = GameObject::Create("Neo", car->transform());
  glow->SetActive(false);
  parts = car->AddComponent<CarParts>();
  parts->Car = cc;
  parts->CarNumber = carNumber;
  parts->CarMat = {body};
  parts->MatNeo = {neon};
  parts->Wheelmat = {rim};
  parts->Neo = glow;
  // The live index and the saved one get the same value, so the car does not begin with the two
  // disagreeing. The mounts still hold "Stock" whatever the value.
  parts->CurrentTyer = startTyer;
  parts->SaveData.CurrentTyerIndex = startTyer;
  // The three arrays are parallel: index 0 is FL at (-0.8, 0.4, 1.3) and index 3 is RR at (0.8,
  // 0.4, -1.3). Reordering one means reordering all.
  const char* names[] = {"FL", "FR", "RL", "RR"};
  const float xs[] = {-0.8f, 0.8f, -0.8f, 0.8f};
  Ref<Transform>* mounts[] = {&parts->FL, &parts->FR, &parts->RL, &parts->RR};
  for (int i = 0; i < 4; ++i) {
    GameObject* m = GameObject::Create(names[i], car->transform());
    m->transform()->SetLocalPosition({xs[i], 0.4f, i < 2 ? 1.3f : -1.3f});
    // The stock wheel has no MeshFilter, which is why WheelKind gives -1 for it.
    GameObject::Create("Stock", m->transform());
    *mounts[i] = m->transform();
  }
  // One object per SpolierNumber in the catalogue (0 and 1), both hidden at first.
  for (int i = 0; i < 2; ++i) {
    GameObject* s = GameObject::Create("Spoiler" + std::to_string(i), car->transform());
    s->SetActive(false);
    parts->Spoliers.emplace_back(s);
  }

  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<RectTransform>()->SetSizeDelta({1000, 600});
  GameObject* screen = GameObject::Create("Customization", canvas->transform());
  screen->AddComponent<RectTransform>();
  buttons = GameObject::Create("Buttons", screen->transform());
  scroll = GameObject::Create("Scroll", screen->transform());
  scroll->SetActive(false);
  scroll->AddComponent<RectTransform>();
  GameObject* window = GameObject::Create("Window", scroll->transform());
  // Entries repeat every 110 units, so three take 320 and fit the window, while four take 430 and
  // overflow it.
  window->AddComponent<RectTransform>()->SetSizeDelta({400, 80});
  auto* mask = window->AddComponent<Mask>();
  GameObject* content = GameObject::Create("Content", window->transform());
  auto* contentRect = content->AddComponent<RectTransform>();
  GameObject* tmpl = Instantiate("KitButton", content->transform());
  tmpl->SetName("Template");
  buyBtn = GameObject::Create("WatchBtn", scroll->transform());
  buyBtn->SetActive(false);
  count = GameObject::Create("Count", buyBtn->transform())->AddComponent<Text>();
  list = scroll->AddComponent<ListManager>();
  list->Container = contentRect;
  list->Mask = mask;
  list->Template = tmpl->GetComponent<RectTransform>();
  list->Spacing = 10;
  list->Buybtn = buyBtn;
  list->Count = count;

  custom = screen->AddComponent<CarCustomization>();
  custom->ButtonsParent = buttons;
  custom->Scroll = scroll;
}

// The result has four entries, with null for a mount that is unset or has no live child, so
// indexes stay aligned with the mounts. Children being destroyed are skipped because a replaced
// wheel can still be listed beside its successor.
std::vector<GameObject*> BodyKitTestScene::Wheels() const {
  std::vector<GameObject*> out;
  for (const Ref<Transform>* m : {&parts->FL, &parts->FR, &parts->RL, &parts->RR}) {
    GameObject* found = nullptr;
    if (Transform* t = m->get())
      for (int i = 0; i < t->childCount() && !found; ++i)
        if (!t->GetChild(i)->gameObject->IsDestroying()) found = t->GetChild(i)->gameObject;
    out.push_back(found);
  }
  return out;
}

// `mount` must be 0..3, as it indexes the result of Wheels directly. Mesh "Wheel:2" gives '2' -
// '0' = 2; an empty mount gives -1, just like the stock wheel.
int BodyKitTestScene::WheelKind(int mount) const {
  GameObject* w = Wheels()[static_cast<size_t>(mount)];
  auto* mf = w ? w->GetComponent<MeshFilter>() : nullptr;
  return mf ? mf->mesh.back() - '0' : -1;
}

// Searches by ShownAt because an item's index in listItems need not equal the position it shows.
// The selection is set before SelectLevel runs, and false means no item shows that position.
bool BodyKitTestScene::Tap(int position) {
  for (int s = 0; s < static_cast<int>(list->listItems.size()); ++s) {
    if (list->ShownAt(s) != position) continue;
    ListItem* item = list->listItems[static_cast<size_t>(s)].get();
    EventSystem::current()->SetSelectedGameObject(item->gameObject);
    item->SelectLevel();
    return true;
  }
  return false;
}

}  // namespace tv::test
