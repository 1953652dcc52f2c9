/*
 * Runs the body-kit screen and stores the catalogues' progress. Awake loads the catalogue files,
 * opening a category swaps cameras and panels, and Selection records which category is open;
 * CarParts reads it to decide which choice it is saving. Load and Save share the Blocked flags, so
 * a file that could not be read is not overwritten.
 */
#include "game/garage/CarCustomization.h"

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Debug.h"
#include "engine/io/Json.h"
#include "game/cameras/CustomCamera.h"
#include "game/garage/CarParts.h"
#include "game/garage/CustomizationCatalogue.h"
#include "game/garage/ListManager.h"
#include "platform/vehicle/CarController.h"

namespace tv {
namespace {
// Catalogue files that were there but could not be read (a folder in the way, permissions):
// left alone, never written over, until the game runs again.
bool* Blocked() {
  // Static, so the flags outlive this component and a screen opened later shares them; there is
  // one per catalogue file.
  static bool blocked[customization::kFiledCategories] = {};
  static const bool reset = TV_STATIC_RESET("CarCustomization::blocked", [] {
    for (bool& b : blocked) b = false;
  });
  (void)reset;
  return blocked;
}
}  // namespace

void CarCustomization::Reflect(Reflector<CarCustomization>& r) {
  TV_FIELD(r, PlayerCars);
  TV_FIELD(r, Cams);
  TV_FIELD(r, Cam);
  TV_FIELD(r, ButtonsParent);
  TV_FIELD(r, Scroll);
  TV_FIELD(r, Selection);
  TV_FIELD(r, SwitchButton);
  TV_OP(r, SelectRim);
  TV_OP(r, ChangeColor);
  TV_OP(r, ChangeSpoiler);
  TV_OP(r, ChangeTrailLight);
  TV_OP(r, ChangeSmokeColor);
  TV_OP(r, ChangeNeoColor);
  TV_OP(r, RimColor);
  TV_OP(r, BackBtn);
  TV_OP(r, FindPlayer);
  TV_OP(r, Save);
  TV_OP(r, Load);
  TV_OP(r, OpenCategory);
}

void CarCustomization::Awake() {
  // A copy whose claim is refused stops here, so it does not read the files again over progress
  // held in memory.
  if (!ClaimInstance(instance, this)) return;
  Debug::Log("Enter");
  Load();
}

// Opening category n activates camera n alone, stops camera dragging and shows the item list in
// place of the category buttons. Closing reverses this, ignores n and leaves Selection as it was.
void CarCustomization::SwitchCameraMovment(bool open, int n) {
  if (open) {
    if (Cam) Cam->DragOff = true;
    for (size_t i = 0; i < Cams.size(); ++i)
      if (GameObject* c = Cams[i].get()) c->SetActive(static_cast<int>(i) == n);
    Selection = n;
    if (ButtonsParent) ButtonsParent->SetActive(false);
    if (Scroll) Scroll->SetActive(true);
  } else {
    for (const Ref<GameObject>& c : Cams)
      if (c) c->SetActive(false);
    if (ButtonsParent) ButtonsParent->SetActive(true);
    if (Scroll) Scroll->SetActive(false);
    if (Cam) Cam->DragOff = false;
  }
}

// Toggles between wheels (Selection 0) and rim colours (Selection 3) without touching the cameras.
// Selection must change here, or CarParts would record a rim colour as a wheel choice.
void CarCustomization::RimColor() {
  if (SwitchButton) {
    Selection = 0;
    SwitchButton = false;
  } else {
    Selection = 3;
    SwitchButton = true;
  }
  if (ListManager::Instance) ListManager::Instance->ChangeFromRimToColor();
}

// Clearing SwitchButton makes the next RimColor call start with colours again. LoadSave then
// refits the wheels from the car's record, replacing one that was only being tried on.
void CarCustomization::BackBtn() {
  SwitchCameraMovment(false, 0);
  SwitchButton = false;
  if (!PlayerCars) return;
  if (auto* parts = PlayerCars->GetComponent<CarParts>()) parts->LoadSave();
}

void CarCustomization::FindPlayer() {
  CarController* car = FindObjectOfType<CarController>();
  // The result may be null when no car is in the scene, which BackBtn checks for.
  PlayerCars = car ? car->gameObject : nullptr;
}

void CarCustomization::Save() {
  bool* blocked = Blocked();
  for (int c = 0; c < customization::kFiledCategories; ++c) {
    const char* file = customization::FileName(c);
    // One blocked file is skipped with a logged error while the remaining categories are still
    // written.
    if (blocked[c]) {
      Debug::LogError(
          fmt::format("{} could not be read earlier; progress is kept until the game "
                      "closes but not written over it",
                      file + 1));
      continue;
    }
    SaveJsonFile(DataFolder::File(file), customization::CatalogueFileJson(c));
  }
}

void CarCustomization::Load() {
  bool* blocked = Blocked();
  for (int c = 0; c < customization::kFiledCategories; ++c) {
    const char* file = customization::FileName(c);
    JsonFileState state = JsonFileState::Missing;
    const auto j = LoadJsonFile(DataFolder::File(file), &state);
    // Assigned on each load, so a file that reads properly later can be saved again. A missing
    // file does not block, which lets the first Save create it.
    blocked[c] = state == JsonFileState::Unreadable;
    if (!j) continue;  // missing, or damaged and moved aside (logged): built-in values stand
    if (!customization::ApplyCatalogueFile(c, *j))
      Debug::LogError(fmt::format("{} has no \"{}\" list; the built-in values stand", file + 1,
                                  customization::ListMember(c)));
  }
}

}  // namespace tv
