/*
 * Fills one strip button from the catalogue and handles its tap. UpdateContent picks the list for
 * the category, sets the picture and lock, and writes the position into the button object's name.
 * SelectLevel reads that name back as the position, takes the category from ListManager, previews
 * the entry through the car's CarParts, and hands the result to UnlockWithVideo. The name is
 * therefore the only link between a recycled button and its entry.
 */
#include "game/garage/ListItem.h"

#include <fmt/format.h>

#include <charconv>

#include "engine/io/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/garage/CarCustomization.h"
#include "game/garage/CarParts.h"
#include "game/garage/CustomizationCatalogue.h"
#include "game/garage/ListManager.h"

namespace tv {
namespace {
// Gives null for a position outside the list, so a button moved past the end keeps its old picture
// instead of reading out of bounds.
template <class E>
const E* At(const std::vector<E>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? &list[static_cast<size_t>(i)] : nullptr;
}

// A null tint leaves the image's colour alone; the wheel and spoiler icons are passed that way.
void SetImage(Image* img, const std::string& sprite, const Color* tint) {
  if (!img) return;
  if (img->sprite != sprite) img->sprite = sprite;
  if (tint) img->color = *tint;
}

template <class E>
void ShowColor(Image* img, const std::vector<E>& list, int i) {
  if (const E* e = At(list, i)) SetImage(img, e->ColorImage, &e->color);
}

// The position in a button's name; -1 when the name is not a number.
int PositionOf(const std::string& name) {
  // The whole name has to parse: "12" gives 12, while "12a" stops before the end and gives -1.
  int v = -1;
  const char* end = name.data() + name.size();
  auto r = std::from_chars(name.data(), end, v);
  return r.ec == std::errc() && r.ptr == end ? v : -1;
}
}  // namespace

void ListItem::Reflect(Reflector<ListItem>& r) {
  TV_FIELD(r, btn);
  TV_FIELD(r, lockImage);
  TV_OP(r, SelectLevel);
  TV_OP(r, ActivateBtn);
}

void ListItem::ActivateBtn() {
  if (btn) btn->interactable = true;
}

void ListItem::UpdateContent(int index, int CustomizationType) {
  // Picture and name go on the button's own object when there is one, but the final show or hide
  // acts on the object holding this component.
  GameObject* obj = btn ? btn->gameObject : gameObject;
  Image* img = obj->GetComponent<Image>();
  switch (CustomizationType) {
    case 0:
      if (auto* e = At(ChangableWheels::Instance().wheels, index))
        SetImage(img, e->WheelIcon, nullptr);
      break;
    case 1:
      ShowColor(img, ColorChange::Instance().Colors, index);
      break;
    case 2:
      if (auto* e = At(ChangeSpolier::Instance().Spoiler, index))
        SetImage(img, e->SpolierIcon, nullptr);
      break;
    case 3:
      ShowColor(img, ChangeRimColor::Instance().RimsColor, index);
      break;
    case 4:
      ShowColor(img, TrailLightColor::Instance().TrailLightCl, index);
      break;
    case 5:
      ShowColor(img, ChangeSmoke::Instance().Colors, index);
      break;
    case 6:
      // Written out instead of going through ShowColor because the tint member here is colorN, not
      // color.
      if (auto* e = At(ChangeNeo::Instance().NeoC, index)) SetImage(img, e->ColorImage, &e->colorN);
      break;
    default:
      break;
  }
  // SelectLevel parses this name back into a position, so it has to be rewritten each time the
  // button is reused. Category 7 has no branch here and keeps the old name and lock.
  if (CustomizationType >= 0 && CustomizationType <= 6) {
    char digits[16];
    auto res = std::to_chars(digits, digits + sizeof digits, index);
    const std::string_view name(digits, static_cast<size_t>(res.ptr - digits));
    if (obj->name() != name) obj->SetName(std::string(name));
    const CatalogueEntryView e = customization::Entry(CustomizationType, index);
    if (lockImage) lockImage->SetActive(e && !*e.unlocked);
  }
  const int num = ListManager::Instance ? ListManager::Instance->Num : 0;
  // Hides a button whose position lies past the end: with Num at 5, position 4 shows and position
  // 5 does not. Without a ListManager the count is 0 and the button is hidden.
  gameObject->SetActive(index < num);
}

void ListItem::SelectLevel() {
  EventSystem* es = EventSystem::current();
  GameObject* selected = es ? es->currentSelectedGameObject() : nullptr;
  // With nothing selected in the event system, the tap is taken to be on this item's own button.
  if (!selected) selected = btn ? btn->gameObject : gameObject;
  const int index = PositionOf(selected->name());
  ListManager* list = ListManager::Instance.get();
  CarCustomization* cc = CarCustomization::instance.get();
  if (!list || !cc) return;
  const int category = list->Selection;
  const CatalogueEntryView entry = customization::Entry(category, index);
  // The switch below indexes the lists without a bounds check of its own, so a name that is no
  // valid position has to be turned away here.
  if (!entry) {
    Debug::LogError(fmt::format("Customization: no entry {} in category {}; the tap does nothing",
                                selected->name(), category));
    return;
  }
  CarParts* parts = cc->PlayerCars ? cc->PlayerCars->GetComponent<CarParts>() : nullptr;
  switch (category) {
    case 0:
      if (parts)
        parts->ChangeWheels(ChangableWheels::Instance().wheels[static_cast<size_t>(index)].wheel,
                            false);
      break;
    case 1:
      if (parts)
        parts->ChangeColor(ColorChange::Instance().Colors[static_cast<size_t>(index)].color);
      break;
    case 2:
      if (parts) parts->ChangeSpoiler(index);
      break;
    case 3:
      if (parts)
        parts->RimColor(ChangeRimColor::Instance().RimsColor[static_cast<size_t>(index)].color);
      break;
    case 5:
      if (parts)
        parts->ChangeSmokeColor(ChangeSmoke::Instance().Colors[static_cast<size_t>(index)].color);
      break;
    case 6:
      if (parts) {
        const NeoColor& n = ChangeNeo::Instance().NeoC[static_cast<size_t>(index)];
        parts->ChangeNeoLight(n.colorN, n.ColorE);
      }
      break;
    default:
      // Returning here also skips the save and leaves the buy button as it was.
      return;  // trail lights and spoiler colours: nothing at all
  }
  const bool unlocked = *entry.unlocked;
  // A locked entry stays a preview: it is on the car but not saved.
  if (unlocked && parts) parts->SaveCustomization(index, false);
  // Called for locked and unlocked entries alike, since it both shows and hides the buy button.
  list->UnlockWithVideo(index, unlocked);
}

}  // namespace tv
