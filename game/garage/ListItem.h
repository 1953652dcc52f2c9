#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace tv {

class Button;

// One button of the customization strip: shows an entry's icon, tint and lock; a tap previews
// the entry on the car and saves it when it is unlocked.
class ListItem : public MonoBehaviour {
  TV_CLASS(ListItem, MonoBehaviour)
 public:
  static void Reflect(Reflector<ListItem>& r);

  Ref<Button> btn;  // its object's name is the position it shows
  Ref<GameObject> lockImage;

  void UpdateContent(int index, int CustomizationType);
  void SelectLevel();
  void ActivateBtn();
};

}  // namespace tv
