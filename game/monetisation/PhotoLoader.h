#pragma once
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/time/Coroutine.h"
#include "platform/device/GalleryImage.h"

namespace tv {

class GameObject;

// Lets the player pick a PNG from the gallery and shows it for 5 seconds on a quad 2.5 units in
// front of the main camera. The picture is outside input: see GalleryImageLoader. It is kept
// nowhere and never becomes a profile picture.
class PhotoLoader : public MonoBehaviour {
  TV_CLASS(PhotoLoader, MonoBehaviour)
 public:
  static void Reflect(Reflector<PhotoLoader>& r);

  void PickImageDelayed();
  void PickImage(int maxSize);

  // The picture on show (gone with its quad after 5 s); for tests.
  Ref<GameObject> shownQuad;
  std::optional<GalleryImage> shownPicture;

 private:
  void Show(GalleryImage picture);
  Routine ForgetPicture(Ref<GameObject> quad);
};

}  // namespace tv
