#pragma once
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace tv {

class CustomCamera;

// A screen area whose drags turn the orbit camera.
class UIDrag : public MonoBehaviour, public IDragHandler, public IEndDragHandler {
  TV_CLASS(UIDrag, MonoBehaviour)
 public:
  static void Reflect(Reflector<UIDrag>& r);

  Ref<CustomCamera> Camera;
  bool isPressing = false;

  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
};

}  // namespace tv
