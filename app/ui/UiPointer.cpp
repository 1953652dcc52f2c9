#include "app/ui/UiPointer.h"

#include <algorithm>
#include <set>

#include "app/ui/UiLayout.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/UIInput.h"

namespace tv {

GameObject* UiPointer::held() const {
  auto it = fingers_.find(0);
  return it == fingers_.end() ? nullptr : it->second.go.get();
}

void UiPointer::Update(const UiLayout& layout) {
  std::set<int> seen;
  for (const Touch& t : Input::touches()) {
    seen.insert(t.fingerId);
    auto it = fingers_.find(t.fingerId);
    const bool ending = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    if (it == fingers_.end()) {
      // A new finger: the object under it takes the press (a finger on the 3D view is the game's).
      GameObject* go = layout.HitTest(t.position);
      if (!go || !UIInput::PressObject(go, t.fingerId, t.position)) {
        if (!ending) fingers_[t.fingerId] = {Ref<GameObject>(), t.position, 1.0f};
        continue;
      }
      if (ending) {
        UIInput::Release(go, t.fingerId);  // down and up between two frames: a tap
        ++clicks_;
        continue;
      }
      it = fingers_.emplace(t.fingerId, Held{Ref<GameObject>(go), t.position, layout.ScaleOf(go)})
               .first;
      continue;
    }
    Held& h = it->second;
    if (GameObject* go = h.go.get()) {
      const Vector2 d = t.position - h.last;
      // Drags are in canvas units, as the controls measure their rectangles.
      if (d.x != 0 || d.y != 0) UIInput::Drag(go, d / std::max(h.scale, 0.01f), t.fingerId);
      if (ending) {
        UIInput::Release(go, t.fingerId);
        ++clicks_;
      }
    }
    h.last = t.position;
    if (ending) fingers_.erase(it);
  }
  // Fingers that vanished without an end (a world torn down) are let go.
  for (auto it = fingers_.begin(); it != fingers_.end();) {
    if (seen.count(it->first)) {
      ++it;
      continue;
    }
    if (GameObject* go = it->second.go.get()) UIInput::Release(go, it->first);
    it = fingers_.erase(it);
  }
}

}  // namespace tv
