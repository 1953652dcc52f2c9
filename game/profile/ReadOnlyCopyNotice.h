#pragma once
#include "engine/core/Component.h"

namespace tv {

// Tells the player that this copy of the game runs beside another one on the same data folder
// and keeps nothing: the banner is shown for the whole run, and hidden when the folder is ours.
class ReadOnlyCopyNotice : public MonoBehaviour {
  TV_CLASS(ReadOnlyCopyNotice, MonoBehaviour)
 public:
  static void Reflect(Reflector<ReadOnlyCopyNotice>& r);

  Ref<GameObject> notice;

  void Awake() override;
  void Refresh();
};

}  // namespace tv
