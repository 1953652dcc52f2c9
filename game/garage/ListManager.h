#pragma once
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/math/MathTypes.h"

namespace tv {

class ListItem;
class Mask;
class RectTransform;
class Slider;
class Text;

enum class LISTDIRECTION { HORIZONTAL = 0, VERTICAL = 1 };

// The customization strip: built from a template button, with only as many buttons as fit the
// window plus a buffer, moved and refilled as the strip scrolls.
class ListManager : public MonoBehaviour {
  TV_CLASS(ListManager, MonoBehaviour)
 public:
  static void Reflect(Reflector<ListManager>& r);
  static inline Ref<ListManager> Instance;

  Ref<RectTransform> Container;
  Ref<tv::Mask> Mask;  // the visible window
  Ref<RectTransform> Template;
  int Num = 1;
  float Spacing = 0;
  LISTDIRECTION Direction = LISTDIRECTION::HORIZONTAL;
  bool Optimize = true;
  int numBuffer = 1;
  int numVisible = 0;
  int numItems = 0;
  float itemSize = 0;
  float containerHalfSize = 0;
  Vector3 startPos{0, 0, 0};
  Vector3 offsetVec{0, 0, 0};
  std::vector<Ref<ListItem>> listItems;
  std::vector<Ref<RectTransform>> listItemRect;
  // Per created button (by its object's handle): the position it shows now, and its first one.
  std::unordered_map<uint64_t, std::pair<int, int>> itemDict;
  int Selection = 0;
  Ref<GameObject> Buybtn;
  Ref<Text> Count;
  Ref<GameObject> RimColor;  // the wheels / rim colours toggle
  int Index = 0;
  Ref<Slider> ScrollBar;  // optional: drags the strip and follows it

  void ScrollTo(float normPos);  // the scroll bar's handler: moves the scroll view

  void Awake() override;
  void OnEnable() override;

  void Reset();
  void ChangeBack();
  void ChangeFromRimToColor();
  void ReorderItemsByPos(float normPos);
  void moveItemByIndex(RectTransform* item, int index);
  void UnlockWithVideo(int CurrentIndex, bool Unlocked);
  int TotalVideo(int currentIndex);
  int WatchVideo(int currrentIndex);
  void RewardVid();
  void WatchToUnclock();

  // The position a slot shows now (-1 for none); tests and scripts read the strip with it.
  int ShownAt(int slot) const;
  static uint64_t Key(const GameObject* g);
};

}  // namespace tv
