#pragma once
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace tv {

// An on/off switch. onValueChanged is raised with the new state on a real change.
class Toggle : public Selectable, public IPointerClickHandler {
  TV_CLASS(Toggle, Selectable)
 public:
  static void Reflect(Reflector<Toggle>& r);

  UIEventT<bool> onValueChanged;
  Ref<Graphic> graphic;  // the check mark, shown while on

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnPointerClick(PointerEventData& e) override;

 private:
  void Set(bool on, bool notify);
  bool isOn_ = true;
};

}  // namespace tv
