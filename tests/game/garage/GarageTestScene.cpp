/*
 * Builds a complete garage for tests: car and rim prefabs, player inventory, camera, and a
 * UIManager wired to a canvas of plain panels. The constructor registers the prefabs itself, then
 * refers to them by name from CarsHolder and RimsHolder, so the naming has to agree on both sides.
 * Everything is created inside one construction scope, which lets UIManager's many references be
 * filled in before it starts. Objects kept in scene members are the same ones handed to UIManager,
 * so a change made through one is visible through the other.
 */
#include "tests/game/garage/GarageTestScene.h"

#include "engine/core/Prefab.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/gameplay/CarsHolder.h"
#include "game/gameplay/SharedObject.h"
#include "game/garage/CarAttributes.h"
#include "game/garage/CarBodiesHolder.h"
#include "game/garage/OrbitCamera.h"
#include "game/garage/OrbitListener.h"
#include "game/garage/RimsHolder.h"
#include "game/garage/UIManager.h"
#include "game/monetisation/AdManager.h"
#include "game/profile/PlayerInventory.h"
#include "platform/vehicle/WheelCollider.h"

namespace tv::test {

// Used both to register a model and to refer to it, which keeps the two names in step.
std::string GarageCarModel(int i) { return "GarageTestCar" + std::to_string(i); }

void RegisterGarageTestPrefabs() {
  struct Model {
    int price;
    bool byDefault;
    bool paintable;
    int health, speed;
  };
  // Columns follow Model: price, open by default, paintable, health, speed. Car 0 costs 1000 and
  // is closed, car 1 is free and open, car 2 costs 5000 and is the one paintable model. Raising
  // kGarageCars without adding a row gives a zero-filled model that is free but not open by
  // default.
  const Model models[kGarageCars] = {
      {1000, false, false, 60, 150}, {0, true, false, 40, 120}, {5000, false, true, 90, 200}};
  for (int i = 0; i < kGarageCars; ++i) {
    // The factory captures this copy by value, since `models` is a local array that is gone by the
    // time a car is instantiated.
    const Model m = models[i];
    Prefabs::Register(GarageCarModel(i), [m, i](Transform* parent) {
      World::ConstructionScope scope;
      GameObject* car = GameObject::Create(GarageCarModel(i), parent);
      car->AddComponent<Rigidbody>()->SetIsKinematic(true);
      auto* attrs = car->AddComponent<CarAttributes>();
      attrs->CoinsPrice = m.price;
      attrs->UnlockedByDefault = m.byDefault;
      attrs->CanCustomizeColor = m.paintable;
      attrs->DummyHealthPoints = m.health;
      attrs->DummyMaxSpeed = m.speed;
      attrs->BodyMaterial = Material("Body" + std::to_string(i));
      attrs->BodyDestroyedMaterial = Material("Wreck" + std::to_string(i));
      auto* bodies = car->AddComponent<CarBodiesHolder>();
      for (const char* name : {"FL", "FR", "RL", "RR"}) {
        GameObject* w = GameObject::Create(name, car->transform());
        // 0.3 lies inside the 0.1 to 0.5 slider range but differs from the 0.25 default, so a test
        // can tell the model's own value from the default.
        w->AddComponent<WheelCollider>()->SetSuspensionDistance(0.3f);
        bodies->Wheels.emplace_back(w);
      }
      return car;
    });
  }
  for (int i = 0; i < kGarageRims; ++i)
    Prefabs::Register("GarageTestRim" + std::to_string(i), [i](Transform* parent) {
      return GameObject::Create("GarageTestRim" + std::to_string(i), parent);
    });
}

// `initialCash` is written to the inventory before the scope ends, so it is in place when
// PlayerInventory starts. Without `withAds` no AdManager is created and this constructor leaves
// `ads` unassigned.
GarageTestScene::GarageTestScene(int initialCash, bool withAds) {
  RegisterGarageTestPrefabs();
  World::ConstructionScope scope;
  inv = GameObject::Create("PlayerInventory")->AddComponent<PlayerInventory>();
  inv->InitialCoins = initialCash;
  shared = GameObject::Create("SharedObject")->AddComponent<SharedObject>();
  if (withAds) ads = GameObject::Create("AdManager")->AddComponent<AdManager>();

  auto anchor = [](const char* name, Vector3 pos) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(pos);
    return g->transform();
  };
  GameObject* camObj = GameObject::Create("Main Camera");
  camObj->SetTag("MainCamera");
  camObj->transform()->SetPosition({0, 2, -6});
  cam = camObj->AddComponent<Camera>();
  auto* orbitCam = camObj->AddComponent<OrbitCamera>();
  orbitCam->SetEnabled(false);
  orbit = camObj->AddComponent<OrbitListener>();

  GameObject* garage = GameObject::Create("Garage");
  auto* holder = garage->AddComponent<CarsHolder>();
  // Position in this list is the car index, so entry i has the price and stats of row i in the
  // model table.
  for (int i = 0; i < kGarageCars; ++i) holder->cars.push_back(PrefabRef{GarageCarModel(i)});
  auto* rims = garage->AddComponent<RimsHolder>();
  for (int i = 0; i < kGarageRims; ++i)
    rims->Rims.push_back(PrefabRef{"GarageTestRim" + std::to_string(i)});
  ui = garage->AddComponent<UIManager>();
  ui->CarHolderPos = anchor("CarHolderPos", {0, 0, 0});
  // Same position as the Main Camera above, so the camera begins at its original anchor.
  ui->CameraOriginalObject = anchor("CameraOriginal", {0, 2, -6});
  ui->TVCameraPos = anchor("TVCameraPos", {10, 2, 0});
  ui->CarSettingsCameraPos = anchor("TuningCameraPos", {3, 1, 0});
  ui->RimsSettingsCameraPos = anchor("RimsCameraPos", {2, 0.5f, 1});
  // The test cars stay below both ceilings: car 0 has 60 of 100 health and 150 of 250 speed, 0.6
  // in each case, and car 2 comes closest with 90 and 200.
  ui->MaxHealth = 100;
  ui->MaxSpeed = 250;
  // The sliders at the end of this constructor repeat these limits as literals; change both
  // together.
  ui->SuspensionMinValue = 0.1f;
  ui->SuspensionMaxValue = 0.5f;
  ui->CamberMinValue = -5;
  ui->CamberMaxValue = 5;
  ui->DefaultSuspensionValue = 0.25f;

  GameObject* canvas = GameObject::Create("Canvas");
  // Creates a named object under the canvas, active unless told otherwise. The text and image
  // helpers build on it, so their objects always start visible.
  auto panel = [&](const char* name, bool active = true) {
    GameObject* g = GameObject::Create(name, canvas->transform());
    g->SetActive(active);
    return g;
  };
  auto text = [&](const char* name) { return panel(name)->AddComponent<Text>(); };
  auto image = [&](const char* name) { return panel(name)->AddComponent<Image>(); };
  cash = text("Cash");
  ui->TotalCashText = cash;
  ui->StoreCashText = text("StoreCash");
  purchase = panel("PurchaseOptions");
  ui->PurchaseOptions = purchase;
  ui->TestDriveButton = panel("TestDrive");
  videoButton = panel("VideoUnlock");
  ui->VideoUnlockButton = videoButton;
  // The text sits on the button object itself, so hiding the button hides its label too.
  videoText = videoButton->AddComponent<Text>();
  ui->VideoUnlockText = videoText;
  play = panel("Play");
  ui->PlayButton = play;
  ui->CustomizeButton = panel("Customize");
  ui->LockImage = image("Lock");
  ui->CoinsPriceText = text("Price");
  popup = panel("NotEnoughCash", false);
  ui->NotEnoughCashPopup = popup;
  ui->SwitchFlasher = panel("Flash", false);
  storeSpeed = image("StoreSpeed");
  storeHealth = image("StoreHealth");
  ui->StoreSpeedBar = storeSpeed;
  ui->StoreHealthBar = storeHealth;
  ui->BaseUI = panel("BaseUI");
  ui->WorldCanvasObject = panel("WorldCanvas");
  ui->CarSettingsMenu = panel("TuningMenu", false);
  ui->RimsSettingsMenu = panel("RimsMenu", false);
  ui->ColorPicker = panel("ColorPicker", false);
  ui->MusicIcon = image("MusicIcon");
  ui->MusicIcon2 = image("MusicIcon2");
  ui->SoundIcon = image("SoundIcon");
  ui->SoundIcon2 = image("SoundIcon2");
  ui->MusicOnSprite = "UI/MusicOn";
  ui->MusicOffSprite = "UI/MusicOff";
  ui->SoundOnSprite = "UI/SoundOn";
  ui->SoundOffSprite = "UI/SoundOff";
  // Each marker goes into the scene's list and UIManager's list in the same pass, so an index
  // means the same control in both. They start hidden, so one that is active was switched on
  // later.
  for (const char* name : {"Buttons", "Wheel", "Tilt"}) {
    highlights.push_back(panel(name, false));
    ui->ControlHighlights.emplace_back(highlights.back());
  }
  for (const char* name : {"Matte", "Gloss", "Chrome"}) {
    finishMarkers.push_back(panel(name, false));
    ui->ColorMaterialsSelection.emplace_back(finishMarkers.back());
  }
  // Pairs of metallic and glossiness in the order of the markers above: Matte is 0 and 0.1, Gloss
  // 0.2 and 0.9, Chrome 1 and 1. The three pairs differ, so a material's values identify its
  // finish.
  const float finishes[3][2] = {{0.0f, 0.1f}, {0.2f, 0.9f}, {1.0f, 1.0f}};
  for (auto& f : finishes) {
    Material m("Finish");
    m.SetFloat("_Metallic", f[0]);
    m.SetFloat("_Glossiness", f[1]);
    ui->ColorMaterials.push_back(m);
  }

  // The scene's sliders start on the ranges the garage sets, and call back with themselves.
  GameObject* s1 = panel("SuspensionSlider");
  suspension = s1->AddComponent<Slider>();
  suspension->SetMinValue(0.1f);
  suspension->SetMaxValue(0.5f);
  // The listener is bound by method name and receives the slider itself as its argument, not the
  // new number. It is added after the limits are set, so setting them cannot call into UIManager.
  suspension->onValueChanged.AddPersistent(ui, "SuspensionSliderValues",
                                           Value(ObjectRef(suspension)));
  GameObject* s2 = panel("CamberSlider");
  camber = s2->AddComponent<Slider>();
  camber->SetMinValue(-5);
  camber->SetMaxValue(5);
  camber->onValueChanged.AddPersistent(ui, "CamberSliderValues", Value(ObjectRef(camber)));
  // Assigned last, but still within the scope, so UIManager has both sliders when it starts.
  ui->SuspensionSlider = suspension;
  ui->CamberSlider = camber;
}

}  // namespace tv::test
