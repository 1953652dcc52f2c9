/*
 * Builds the customization strip and recycles its buttons, and runs the unlocking of entries by
 * rewarded video. ChangeBack takes the category from CarCustomization, sizes the container and
 * creates the buttons; scroll positions then reach ReorderItemsByPos, which gives each slot a new
 * position and has its ListItem refill itself. A tap comes back through UnlockWithVideo, which
 * remembers the entry in Index so that the reward callback can credit it. ChangeBack only appends
 * buttons, so Reset has to run before it.
 */
#include "game/garage/ListManager.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/io/Debug.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/garage/CarCustomization.h"
#include "game/garage/CarParts.h"
#include "game/garage/CustomizationCatalogue.h"
#include "game/garage/ListItem.h"
#include "game/monetisation/AdManager.h"
#include "game/presentation/EnglishOverlay.h"

namespace tv {

void ListManager::Reflect(Reflector<ListManager>& r) {
  TV_FIELD(r, Container);
  TV_FIELD(r, Mask);
  TV_FIELD(r, Template);
  TV_FIELD(r, Num);
  TV_FIELD(r, Spacing);
  TV_FIELD(r, Direction);
  TV_FIELD(r, Optimize);
  TV_FIELD(r, numBuffer);
  TV_FIELD(r, numVisible);
  TV_FIELD(r, numItems);
  TV_FIELD(r, itemSize);
  TV_FIELD(r, containerHalfSize);
  TV_FIELD(r, startPos);
  TV_FIELD(r, offsetVec);
  TV_FIELD(r, listItems);
  TV_FIELD(r, listItemRect);
  TV_FIELD(r, Selection);
  TV_FIELD(r, Buybtn);
  TV_FIELD(r, Count);
  TV_FIELD(r, RimColor);
  TV_FIELD(r, Index);
  TV_FIELD(r, ScrollBar);
  TV_OP(r, ScrollTo);
  TV_OP(r, Reset);
  TV_OP(r, ChangeBack);
  TV_OP(r, ChangeFromRimToColor);
  TV_OP(r, ReorderItemsByPos);
  TV_OP(r, TotalVideo);
  TV_OP(r, WatchVideo);
  TV_OP(r, RewardVid);
  TV_OP(r, WatchToUnclock);
  TV_OP(r, ShownAt);
}

// Packs gen into the high 32 bits and slot into the low ones, so two handles that share a slot but
// differ in gen get different keys.
uint64_t ListManager::Key(const GameObject* g) {
  const ObjectHandle h = g->handle();
  return (static_cast<uint64_t>(h.gen) << 32) | h.slot;
}

void ListManager::Awake() {
  // A component that does not get the instance adds no scroll listener.
  if (!ClaimInstance(Instance, this)) return;
  // The scroll view of the window reports its position here; a binding in the scene may do the
  // same, and a second call with the same position changes nothing.
  if (Mask)
    if (auto* view = Mask->gameObject->GetComponent<ScrollRect>()) {
      // The listener captures a Ref and tests it on each call, because the scroll view may still
      // report positions when this list is gone.
      Ref<ListManager> self(this);
      view->onValueChanged.AddListener([self](float pos) {
        if (!self || !self->isActiveAndEnabled()) return;
        self->ReorderItemsByPos(pos);
        // Set without notifying, or the bar's handler would send the same position back into the
        // scroll view through ScrollTo.
        if (Slider* bar = self->ScrollBar.get()) bar->SetValueWithoutNotify(pos);
      });
    }
}

void ListManager::OnEnable() {
  Reset();
  ChangeBack();
}

// The three containers describe the same buttons and are emptied together; slot numbers and
// itemDict entries mean nothing once the buttons are destroyed.
void ListManager::Reset() {
  for (const Ref<ListItem>& item : listItems)
    if (item) Destroy(item->gameObject);
  listItems.clear();
  itemDict.clear();
  listItemRect.clear();
}

void ListManager::ChangeFromRimToColor() {
  Reset();
  if (CarCustomization::instance) Selection = CarCustomization::instance->Selection;
  ChangeBack();
}

// Lays the strip out for the current category. A category outside the range keeps the previous
// Num, and a missing container or template ends the build before any button is made.
void ListManager::ChangeBack() {
  if (CarCustomization::instance) Selection = CarCustomization::instance->Selection;
  if (Selection >= 0 && Selection < customization::kCategories) {
    Num = customization::Count(Selection);
    if (RimColor) RimColor->SetActive(Selection == 0 || Selection == 3 || Selection == 7);
  }
  RectTransform* container = Container.get();
  RectTransform* tmpl = Template.get();
  if (!container || !tmpl) return;
  const bool vertical = Direction == LISTDIRECTION::VERTICAL;
  // Back to zero first, because startPos below is computed from this position and would otherwise
  // include the shift of an earlier build.
  container->SetAnchoredPosition3D({0, 0, 0});
  const auto tr = tmpl->rect();
  const float w = tr.width, h = tr.height, L = vertical ? h : w;
  // For a horizontal strip with a template 100 wide, Spacing 10 and Num 20, itemSize is 110, the
  // container is 2200 long and the first button's centre lies at -1100 + 50 = -1050.
  itemSize = L + Spacing;
  container->SetSizeDelta(vertical ? Vector2(w, itemSize * Num) : Vector2(itemSize * Num, h));
  containerHalfSize = itemSize * Num * 0.5f;
  const RectTransform* window = Mask ? RectTransformOf(Mask.get()) : nullptr;
  const float windowLength = window ? (vertical ? window->rect().height : window->rect().width) : 0;
  // Rounded up so a partly visible button counts: a 500 window over 110 steps gives 5. A step of
  // zero or less gives 0 instead of dividing by it.
  numVisible = itemSize > 0 ? static_cast<int>(std::ceil(windowLength / itemSize)) : 0;
  offsetVec = vertical ? Vector3(0, -1, 0) : Vector3(1, 0, 0);
  startPos = container->anchoredPosition3D() - offsetVec * containerHalfSize + offsetVec * (L / 2);
  // Continuing those numbers, a buffer of 1 makes 6 buttons serve all 20 entries. Without Optimize
  // each entry gets its own button.
  numItems = Optimize ? std::min(Num, numVisible + numBuffer) : Num;
  if (numItems < 0) numItems = 0;
  for (int i = 0; i < numItems; ++i) {
    GameObject* copy = Instantiate(tmpl->gameObject, container->transform);
    if (!copy) break;
    RectTransform* rt = copy->GetComponent<RectTransform>();
    if (rt) rt->SetAnchoredPosition3D(startPos + offsetVec * (static_cast<float>(i) * itemSize));
    // Pushed even when null so that slot numbers match listItems; code that walks the slots skips
    // null ones.
    listItemRect.push_back(rt);
    itemDict[Key(copy)] = {i, i};
    // The template is switched off after the first build, so later copies may start inactive. This
    // comes before UpdateContent, which may hide the button again.
    copy->SetActive(true);
    ListItem* item = copy->GetComponent<ListItem>();
    listItems.push_back(item);
    if (item) item->UpdateContent(i, Selection);
  }
  tmpl->gameObject->SetActive(false);
  Vector3 p = container->anchoredPosition3D();
  // Shifts the container so the strip's start meets the window's start: 1100 - 250 = 850 in the
  // example, which puts the first button's centre at -200 in a 500 window.
  p += offsetVec * (containerHalfSize - windowLength / 2);
  container->SetAnchoredPosition3D(p);
  // A vertical strip starts at 1 because its normalized position runs from bottom to top;
  // ReorderItemsByPos flips it for the same reason.
  if (Slider* bar = ScrollBar.get()) bar->SetValueWithoutNotify(vertical ? 1.0f : 0.0f);
}

void ListManager::ScrollTo(float normPos) {
  ScrollRect* view = Mask ? Mask->gameObject->GetComponent<ScrollRect>() : nullptr;
  // Without a scroll view there is no position event to wait for, so the buttons are moved
  // directly. Otherwise the reordering is left to the listener added in Awake.
  if (!view) return ReorderItemsByPos(normPos);
  if (Direction == LISTDIRECTION::VERTICAL)
    view->SetVerticalNormalizedPosition(normPos);
  else
    view->SetHorizontalNormalizedPosition(normPos);
}

void ListManager::ReorderItemsByPos(float normPos) {
  if (numItems <= 0) return;  // an empty strip has nothing to move
  if (Direction == LISTDIRECTION::VERTICAL) normPos = 1.0f - normPos;
  // First position the buttons must cover, with the buffer placed ahead of the window. With Num
  // 20, 5 visible, a buffer of 1 and normPos 0.5 this is ceil(7.5) - 1 = 7.
  int first =
      static_cast<int>(std::ceil(normPos * static_cast<float>(Num - numVisible))) - numBuffer;
  if (first < 0) first = 0;
  const int n = static_cast<int>(listItemRect.size());
  for (int s = 0; s < n; ++s) {
    // Gives slot s the one position in first to first + numItems - 1 that matches s modulo
    // numItems. With first 7 and 6 items, slot 1 shows 7 and slot 0 shows 12; at first 8 only slot
    // 1 changes, to 13. The remainder is taken twice because s - first can be negative, and so is
    // its remainder in C++.
    const int p = first + (((s - first) % numItems) + numItems) % numItems;
    moveItemByIndex(listItemRect[static_cast<size_t>(s)].get(), p);
  }
}

void ListManager::moveItemByIndex(RectTransform* item, int index) {
  if (!item) return;
  auto it = itemDict.find(Key(item->gameObject));
  // Only the current position changes; the second number keeps the one the button was created
  // with.
  if (it != itemDict.end()) it->second.first = index;
  item->SetAnchoredPosition3D(startPos + offsetVec * (static_cast<float>(index) * itemSize));
  if (ListItem* li = item->gameObject->GetComponent<ListItem>())
    li->UpdateContent(index, Selection);
}

int ListManager::ShownAt(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(listItemRect.size())) return -1;
  const RectTransform* rt = listItemRect[static_cast<size_t>(slot)].get();
  if (!rt) return -1;
  auto it = itemDict.find(Key(rt->gameObject));
  return it == itemDict.end() ? -1 : it->second.first;
}

int ListManager::TotalVideo(int currentIndex) {
  const CatalogueEntryView e = customization::Entry(Selection, currentIndex);
  return e ? *e.total : 0;
}

int ListManager::WatchVideo(int currrentIndex) {
  const CatalogueEntryView e = customization::Entry(Selection, currrentIndex);
  return e ? *e.watched : 0;
}

// Index is set only for a locked entry, and it must hold the tapped one before the text is built
// and before a reward arrives, since WatchToUnclock credits whatever Index names.
void ListManager::UnlockWithVideo(int CurrentIndex, bool Unlocked) {
  if (Unlocked) {
    if (Buybtn) Buybtn->SetActive(false);
    return;
  }
  Index = CurrentIndex;
  if (Buybtn) Buybtn->SetActive(true);
  const std::string count = fmt::format("{}/{}", WatchVideo(Index), TotalVideo(Index));
  EnglishOverlay::Write(Count, "شاهد إعلانات الفيديو لفتحها " + count,
                        "Watch Video Ads to Unclock" + count);
}

void ListManager::RewardVid() {
  AdManager* ads = FindObjectOfType<AdManager>();
  if (!ads) return;
  // The reward can arrive after this list is destroyed, so the callback tests its Ref before using
  // it.
  Ref<ListManager> self(this);
  ads->ShowRewardedAd([self] {
    if (self) self->WatchToUnclock();
  });
}

void ListManager::WatchToUnclock() {
  if (Selection >= 0 && Selection <= 6) {
    const CatalogueEntryView e = customization::Entry(Selection, Index);
    if (!e) {
      Debug::LogError(
          fmt::format("Customization: entry {} of category {} is not in the catalogue; "
                      "the video counts for nothing",
                      Index, Selection));
    } else {
      *e.watched += 1;
      // Passing false refreshes the counter with the new count, for example from 1/3 to 2/3. It
      // also shows the buy button, so the hiding on completion has to come after it.
      UnlockWithVideo(Index, false);
      if (*e.watched == *e.total) {
        if (Buybtn) Buybtn->SetActive(false);
        *e.unlocked = true;
        // Scrolling may have given the entry to another slot, or to none, so the button is looked
        // up by the position it shows now and redrawn without its lock.
        for (const Ref<RectTransform>& rt : listItemRect) {
          if (!rt) continue;
          auto it = itemDict.find(Key(rt->gameObject));
          if (it == itemDict.end() || it->second.first != Index) continue;
          if (ListItem* li = rt->gameObject->GetComponent<ListItem>())
            li->UpdateContent(Index, Selection);
        }
        CarCustomization* cc = CarCustomization::instance.get();
        if (cc && cc->PlayerCars)
          if (auto* parts = cc->PlayerCars->GetComponent<CarParts>())
            parts->SaveCustomization(Index, false);
      }
    }
  }
  // Runs after each reward and not only after the unlocking one, so partial progress is passed on
  // to Save too.
  if (CarCustomization::instance) CarCustomization::instance->Save();
}

}  // namespace tv
