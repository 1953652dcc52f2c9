/*
 * Takes a picture from the gallery to a temporary quad in the scene. PickImage gets permission, a
 * path and a decoded image in turn, and stops with a log line or silently at the first one
 * missing; Show then builds the quad and starts ForgetPicture, which clears the two shown fields
 * when the quad's time is up.
 */
#include "game/monetisation/PhotoLoader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "platform/device/DesktopDevice.h"

namespace tv {

void PhotoLoader::Reflect(Reflector<PhotoLoader>& r) {
  TV_OP(r, PickImageDelayed);
  TV_OP(r, PickImage);
}

void PhotoLoader::PickImageDelayed() {
  // The answer is not used here; PickImage asks again and acts on its own result.
  if (DesktopDevice* d = DesktopDevice::Current()) d->RequestGalleryPermission();
  Debug::Log("Picked");
  PickImage(512);
}

void PhotoLoader::PickImage(int maxSize) {
  DesktopDevice* d = DesktopDevice::Current();
  const GalleryPermission permission =
      d ? d->RequestGalleryPermission() : GalleryPermission::Denied;
  // Stays empty when there is no device, permission is not granted or nothing is picked, so one
  // test below covers all three.
  std::optional<std::filesystem::path> path;
  if (d && permission == GalleryPermission::Granted)
    path = d->PickImage("Select a PNG image", "image/png");
  Debug::Log(std::string("Permission result: ") + GalleryPermissionName(permission));
  if (!path) return;  // cancelled: nothing more to say
  Debug::Log("Image path: " + path->string());
  std::string why;
  std::optional<GalleryImage> picture = GalleryImageLoader::LoadFile(*path, maxSize, why);
  if (!picture) {
    Debug::Log("Couldn't load texture from " + path->string() + " (" + why + ")");
    return;
  }
  Show(std::move(*picture));
}

void PhotoLoader::Show(GalleryImage picture) {
  Camera* cam = Camera::main();
  if (!cam) {
    Debug::Log("PhotoLoader: no main camera to show the picture in front of");
    return;
  }
  Transform* ct = cam->transform;
  GameObject* quad = GameObject::Create("PickedPicture");
  quad->transform()->SetPosition(ct->position() + ct->forward() * 2.5f);
  quad->transform()->SetRotation(ct->rotation());
  // Width stays 1 and height carries the aspect ratio: a 512 x 256 picture gives a quad 0.5 high.
  // The casts matter, as integer division would make that 0.
  quad->transform()->SetLocalScale(
      Vector3(1, static_cast<float>(picture.height) / static_cast<float>(picture.width), 1));
  quad->AddComponent<MeshFilter>()->mesh = "Quad";
  auto* renderer = quad->AddComponent<MeshRenderer>();
  Material m("PickedPicture");
  if (!m.shader().isSupported) m.SetShader(Shader::Find("Legacy Shaders/Diffuse"));
  m.SetMainTexture("PickedPicture");
  renderer->SetSharedMaterial(m);
  // This delay and the wait in ForgetPicture are both 5 seconds; change them together.
  Destroy(quad, 5.0f);
  shownQuad = quad;
  shownPicture = std::move(picture);
  StartCoroutine(ForgetPicture(shownQuad));
}

// Takes the quad it was started for, so it can tell whether a later pick has replaced it. With
// picks at 0 and 3 seconds, the wait ending at 5 finds another quad in shownQuad and leaves the
// second picture alone.
Routine PhotoLoader::ForgetPicture(Ref<GameObject> quad) {
  co_await WaitForSeconds{5};
  // A later pick has its own wait.
  if (shownQuad == quad) {
    shownQuad = nullptr;
    shownPicture.reset();
  }
}

}  // namespace tv
