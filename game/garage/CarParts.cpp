/*
 * Applies customization choices to one car and keeps them in a JSON file of its own. Shortly after
 * waking or being enabled, test calls LoadSave, which reads the record into SaveData, copies the
 * wheel, colour and neon choices to the Current fields, and fits the wheels and underglow. The
 * Change methods and RimColor only alter the model; SaveCustomization is what records a choice,
 * under the category open in CarCustomization. Indices refer to the shared catalogues and are
 * checked against their size before use.
 */
#include "game/garage/CarParts.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Prefab.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Debug.h"
#include "engine/io/Json.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/garage/CarBodiesHolder.h"
#include "game/garage/CarCustomization.h"
#include "game/garage/CustomizationCatalogue.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/TyreSmoke.h"
#include "platform/vehicle/WheelCollider.h"

namespace tv {
namespace {
// The engine's linear-to-gamma conversion of 2, by which the underglow's emission is raised.
float LinearToGamma(float v) {
  // The standard sRGB curve: a straight line near zero, where 0.001 gives 0.01292, and a power
  // curve above it.
  if (v <= 0.0031308f) return v * 12.92f;
  return 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
}
}  // namespace

void CarParts::Reflect(Reflector<CarParts>& r) {
  TV_FIELD(r, isDummyCar);
  TV_FIELD(r, Car);
  TV_FIELD(r, FL);
  TV_FIELD(r, FR);
  TV_FIELD(r, RL);
  TV_FIELD(r, RR);
  TV_FIELD(r, HasParent);
  TV_FIELD(r, CarMat);
  TV_FIELD(r, MatNo);
  TV_FIELD(r, CarNumber);
  TV_FIELD(r, CurrentTyer);
  TV_FIELD(r, CurrentColor);
  TV_FIELD(r, CurrentNeo);
  TV_FIELD(r, CurrentSmoke);
  TV_FIELD(r, Spoliers);
  TV_FIELD(r, Neo);
  TV_FIELD(r, MatNeo);
  TV_FIELD(r, Wheelmat);
  // The per-car record, member by member under its file names.
#define TV_SAVE_FIELD(m)                             \
  r.Property(                                        \
      #m, [](CarParts* p) { return p->SaveData.m; }, \
      [](CarParts* p, decltype(CarSaveData::m) v) { p->SaveData.m = v; })
  TV_SAVE_FIELD(CurrentTyerIndex);
  TV_SAVE_FIELD(CurrentSpolierIndex);
  TV_SAVE_FIELD(CurrentColorIndex);
  TV_SAVE_FIELD(CurrentSmokeIndex);
  TV_SAVE_FIELD(TrailLightIndex);
  TV_SAVE_FIELD(NeoIndex);
  TV_SAVE_FIELD(CurrentRimColor);
  TV_SAVE_FIELD(selectedSpoiler);
  TV_SAVE_FIELD(SpolierColorIndex);
#undef TV_SAVE_FIELD
  TV_OP(r, ChangeColor);
  TV_OP(r, ChangeSpoiler);
  TV_OP(r, RimColor);
  TV_OP(r, ChangeSmokeColor);
  TV_OP(r, ChangeTrailLigh);
  TV_OP(r, SetSmokeColor);
  TV_OP(r, SetNeoColor);
  TV_OP(r, LoadChangeSpoilers);
  TV_OP(r, MaxBoundsExtent);
  TV_OP(r, LoadSave);
  TV_OP(r, test);
  TV_OP(r, ChangeWheelsTo);
  TV_OP(r, SaveChoice);
}

// A dummy car loads once, on waking, while other cars load on being enabled; both wait a tenth of
// a second.
void CarParts::Awake() {
  if (isDummyCar) Invoke("test", 0.1f);
}

void CarParts::OnEnable() {
  if (!isDummyCar) Invoke("test", 0.1f);
}

// Car number 3 gives "/3CarData.json". The slash joins the name to the data folder, and log
// messages drop it with substr(1).
std::string CarParts::SaveFileName() const { return fmt::format("/{}CarData.json", CarNumber); }

// Puts a copy of the model on each of the four mounts and hands the old wheel's name and
// references to it before destroying the old one. Mounts that are not set are skipped. Nothing is
// recorded here, so the change lasts only until another wheel is fitted.
void CarParts::ChangeWheels(const PrefabRef& wheel, bool) {
  if (wheel.empty()) return;
  const Ref<Transform> mounts[] = {FL, FR, RL, RR};
  for (const Ref<Transform>& m : mounts) {
    Transform* mount = m.get();
    if (!mount) continue;
    GameObject* copy = Instantiate(wheel.name, mount->position(), mount->rotation(), mount);
    if (!copy) return;  // no such model: one logged line, the old wheels stay
    // One model serves both sides: on a mount at positive local x its x scale is negated, 1
    // becoming -1, which mirrors the wheel.
    if (mount->localPosition().x > 0) {
      Vector3 s = copy->transform()->localScale();
      s.x = -s.x;
      copy->transform()->SetLocalScale(s);
    }
    // The wheel the mount held before: the first child still alive (a second change in the same
    // frame must not keep the first change's copy as well).
    Transform* old = nullptr;
    for (int i = 0; i < mount->childCount(); ++i) {
      Transform* c = mount->GetChild(i);
      if (c && c != copy->transform() && !c->gameObject->IsDestroying()) {
        old = c;
        break;
      }
    }
    // A mount that was empty keeps the new wheel as it is, with no name or references to pass on.
    if (!old) continue;
    // The new wheel takes the old one's name, so rims and scripts that address the wheel by its
    // path still find it.
    copy->SetName(old->gameObject->name());
    // Whatever turned or dressed the old wheel now takes the new one, so it keeps rolling and
    // rims still have a wheel to sit on.
    if (auto* wc = mount->gameObject->GetComponent<WheelCollider>())
      if (wc->wheelModel.get() == old) wc->wheelModel = copy->transform();
    // Redirected before the old wheel is destroyed, or the list would be left pointing at an
    // object that is going away.
    if (auto* bodies = GetComponent<CarBodiesHolder>())
      for (Ref<GameObject>& w : bodies->Wheels)
        if (w.get() == old->gameObject) w = copy;
    Destroy(old->gameObject);
  }
}

void CarParts::ChangeColor(Color color) {
  for (size_t i = 0; i < CarMat.size(); ++i) {
    Debug::Log(fmt::format("CarMat{}", i));
    Renderer* rend = CarMat[i].get();
    if (!rend) continue;
    // The shared paint asset, as the paint screen sets it, so both screens agree on the model.
    const std::vector<Material>& mats = rend->sharedMaterials();
    // MatNo picks the paint's slot on the renderer. Slot 2 needs at least three materials, and a
    // renderer with fewer is passed over while the rest are still painted.
    if (MatNo < 0 || MatNo >= static_cast<int>(mats.size())) continue;
    Material m = mats[static_cast<size_t>(MatNo)];
    if (m) m.SetColor("_Color", color);
  }
}

// Shows one spoiler and hides the others without asking whether it is unlocked, unlike
// LoadChangeSpoilers. An index outside the list, such as -1, hides them all.
void CarParts::ChangeSpoiler(int Spoiler) {
  for (size_t i = 0; i < Spoliers.size(); ++i)
    if (GameObject* s = Spoliers[i].get()) s->SetActive(static_cast<int>(i) == Spoiler);
}

void CarParts::RimColor(Color c) {
  // Rim materials take their colour through "_BaseColor", whereas the body paint and the underglow
  // use "_Color".
  for (Material& m : Wheelmat)
    if (m) m.SetColor("_BaseColor", c);
}

// Turns the car's smoke preview on before colouring it, so the choice can be seen. Dummy cars and
// cars without a controller are left alone.
void CarParts::ChangeSmokeColor(Color c) {
  if (isDummyCar) return;
  CarController* car = Car.get();
  if (!car) return;
  car->PreviewSmokeParticle(true);
  if (auto* smoke = car->GetComponent<TyreSmoke>()) smoke->SetSmokeColor(c);
}

void CarParts::ChangeNeoLight(Color c, Color E) {
  if (Neo) Neo->SetActive(true);
  // 2 lies on the power part of the curve: 1.055 * 1.335 - 0.055 is about 1.353, so an emission
  // channel of 0.5 becomes about 0.68.
  const float k = LinearToGamma(2.0f);
  const Color e(E.r * k, E.g * k, E.b * k, E.a * k);
  for (Material& m : MatNeo) {
    if (!m) continue;
    m.SetColor("_Color", c);
    m.SetColor("_EmissionColor", e);
  }
}

// Applies the catalogue colour at CurrentSmoke without starting the preview. An index outside the
// catalogue is logged and the smoke keeps its colour.
void CarParts::SetSmokeColor() {
  if (isDummyCar) return;
  CarController* car = Car.get();
  if (!car) return;
  const auto& list = ChangeSmoke::Instance().Colors;
  if (CurrentSmoke < 0 || CurrentSmoke >= static_cast<int>(list.size())) {
    Debug::LogError(fmt::format("CarParts: smoke entry {} is not in the catalogue", CurrentSmoke));
    return;
  }
  if (auto* smoke = car->GetComponent<TyreSmoke>())
    smoke->SetSmokeColor(list[static_cast<size_t>(CurrentSmoke)].color);
}

void CarParts::SetNeoColor() {
  if (isDummyCar) return;
  // Switched off first so that the early returns below leave the car without underglow;
  // ChangeNeoLight switches it on again once a valid entry is found.
  if (Neo) Neo->SetActive(false);
  // 6 is the neon category, the same number that Selection holds while neon is open. With nothing
  // unlocked there, the index is not even looked at.
  if (!customization::AnyUnlocked(6)) return;
  const auto& list = ChangeNeo::Instance().NeoC;
  if (CurrentNeo < 0 || CurrentNeo >= static_cast<int>(list.size())) {
    Debug::LogError(fmt::format("{}: neon entry {} is not in the catalogue; no underglow",
                                SaveFileName().substr(1), CurrentNeo));
    return;
  }
  const NeoColor& n = list[static_cast<size_t>(CurrentNeo)];
  ChangeNeoLight(n.colorN, n.ColorE);
}

// Shows the spoiler only if its entry in category 2 exists and is unlocked. The entry is tested
// before its unlocked pointer is followed, so an unknown index just hides every spoiler.
void CarParts::LoadChangeSpoilers(int Spoiler) {
  const CatalogueEntryView e = customization::Entry(2, Spoiler);
  for (size_t i = 0; i < Spoliers.size(); ++i)
    if (GameObject* s = Spoliers[i].get())
      s->SetActive(static_cast<int>(i) == Spoiler && e && *e.unlocked);
}

// Joins the bounds of all renderers under the object and returns the largest extent: 0.9, 0.6 and
// 2.1 give 2.1. A null object, or one with nothing to measure, gives 0.
float CarParts::MaxBoundsExtent(Transform* obj) {
  if (!obj) return 0.0f;
  bool any = false;
  Bounds b;
  for (Renderer* r : obj->gameObject->GetComponentsInChildren<Renderer>()) {
    // Trails and particles spread well beyond the body and would inflate the measure.
    if (dynamic_cast<TrailRenderer*>(r) || dynamic_cast<ParticleSystemRenderer*>(r)) continue;
    // The first box replaces the default one; merging with it would wrongly pull the default box's
    // position into the result.
    if (!any)
      b = r->bounds();
    else
      b.Encapsulate(r->bounds());
    any = true;
  }
  if (!any) return 0.0f;
  return std::max({b.extents.x, b.extents.y, b.extents.z});
}

// Stores the number in the field of the open category, then writes the whole record. Without a
// CarCustomization instance the category is -1, so no field changes but the record is still
// written.
void CarParts::SaveCustomization(int CurrentNumber, bool) {
  const int category = CarCustomization::instance ? CarCustomization::instance->Selection : -1;
  switch (category) {
    case 0:
      SaveData.CurrentTyerIndex = CurrentNumber;
      break;
    case 1:
      SaveData.CurrentColorIndex = CurrentNumber;
      break;
    case 2:
      SaveData.CurrentSpolierIndex = CurrentNumber;
      break;
    case 3:
      SaveData.CurrentRimColor = CurrentNumber;
      break;
    case 4:
      SaveData.TrailLightIndex = CurrentNumber;
      break;
    case 5:
      SaveData.CurrentSmokeIndex = CurrentNumber;
      break;
    case 6:
      SaveData.NeoIndex = CurrentNumber;
      break;
    case 7:
      SaveData.SpolierColorIndex = CurrentNumber;
      break;
    default:
      break;
  }
  // Checked after the switch, so the choice is already in SaveData and holds in memory even though
  // the file is left untouched.
  if (fileBlocked_) {
    Debug::LogError(
        fmt::format("{} could not be read earlier; the choice is kept until the game "
                    "closes but not written over it",
                    SaveFileName().substr(1)));
    return;
  }
  Json j = Json::object();
  j["CurrentTyerIndex"] = SaveData.CurrentTyerIndex;
  j["CurrentSpolierIndex"] = SaveData.CurrentSpolierIndex;
  j["CurrentColorIndex"] = SaveData.CurrentColorIndex;
  j["CurrentSmokeIndex"] = SaveData.CurrentSmokeIndex;
  j["TrailLightIndex"] = SaveData.TrailLightIndex;
  j["NeoIndex"] = SaveData.NeoIndex;
  j["CurrentRimColor"] = SaveData.CurrentRimColor;
  j["selectedSpoiler"] = SaveData.selectedSpoiler;
  j["SpolierColorIndex"] = SaveData.SpolierColorIndex;
  SaveJsonFile(DataFolder::File(SaveFileName()), j);
}

// Each member's present value is passed as the fallback, so a key absent from the file leaves that
// member unchanged. The keys must match those SaveCustomization writes.
void CarParts::ReadSaveData(const Json& file, CarSaveData& s) {
  s.CurrentTyerIndex = JsonGet<int>(file, "CurrentTyerIndex", s.CurrentTyerIndex);
  s.CurrentSpolierIndex = JsonGet<int>(file, "CurrentSpolierIndex", s.CurrentSpolierIndex);
  s.CurrentColorIndex = JsonGet<int>(file, "CurrentColorIndex", s.CurrentColorIndex);
  s.CurrentSmokeIndex = JsonGet<int>(file, "CurrentSmokeIndex", s.CurrentSmokeIndex);
  s.TrailLightIndex = JsonGet<int>(file, "TrailLightIndex", s.TrailLightIndex);
  s.NeoIndex = JsonGet<int>(file, "NeoIndex", s.NeoIndex);
  s.CurrentRimColor = JsonGet<int>(file, "CurrentRimColor", s.CurrentRimColor);
  s.selectedSpoiler = JsonGet<bool>(file, "selectedSpoiler", s.selectedSpoiler);
  s.SpolierColorIndex = JsonGet<int>(file, "SpolierColorIndex", s.SpolierColorIndex);
}

// Reads the record, then fits the wheels and underglow whether or not there was one. Without a
// file the Current fields keep the values set on the car, and those are used.
void CarParts::LoadSave() {
  JsonFileState state = JsonFileState::Missing;
  const auto file = LoadJsonFile(DataFolder::File(SaveFileName()), &state);
  // Set again on every load; SaveCustomization consults it before writing, so a file that is
  // present but unreadable keeps its contents.
  fileBlocked_ = state == JsonFileState::Unreadable;
  if (file) {
    if (!file->is_object())
      Debug::LogError(fmt::format("{} does not hold a car's choices; the car's own are used",
                                  SaveFileName().substr(1)));
    ReadSaveData(*file, SaveData);
    const CarSaveData& s = SaveData;
    CurrentTyer = s.CurrentTyerIndex;
    CurrentColor = s.CurrentColorIndex;
    CurrentNeo = s.NeoIndex;
  }
  const auto& wheels = ChangableWheels::Instance().wheels;
  if (CurrentTyer >= 0 && CurrentTyer < static_cast<int>(wheels.size()))
    ChangeWheels(wheels[static_cast<size_t>(CurrentTyer)].wheel, false);
  else
    Debug::LogError(
        fmt::format("{}: wheel entry {} is not in the catalogue; the car keeps its "
                    "wheels",
                    SaveFileName().substr(1), CurrentTyer));
  // Must follow the copy into CurrentNeo above, or the underglow would show the previous choice.
  SetNeoColor();
}

void CarParts::test() {
  LoadSave();
  if (HasParent) {
    // The loop goes over the addresses of the fields, so the assignment changes the car's own
    // mounts and not copies of them.
    for (Ref<Transform>* m : {&FL, &FR, &RL, &RR})
      if (Transform* t = m->get()) *m = t->parent();
  }
  Debug::Log("ENter");
}

// Tries on a catalogue wheel by index. CurrentTyer and SaveData stay as they were, so the next
// LoadSave brings the recorded wheel back; an index outside the catalogue does nothing.
void CarParts::ChangeWheelsTo(int wheelIndex) {
  const auto& wheels = ChangableWheels::Instance().wheels;
  if (wheelIndex < 0 || wheelIndex >= static_cast<int>(wheels.size())) return;
  ChangeWheels(wheels[static_cast<size_t>(wheelIndex)].wheel, false);
}

}  // namespace tv
