/*
 * Shows or hides the notice according to whether DataFolder reports a read-only copy, once on
 * Awake and again whenever Refresh is called.
 */
#include "game/profile/ReadOnlyCopyNotice.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Debug.h"

namespace tv {

void ReadOnlyCopyNotice::Reflect(Reflector<ReadOnlyCopyNotice>& r) {
  TV_FIELD(r, notice);
  TV_OP(r, Refresh);
}

void ReadOnlyCopyNotice::Awake() {
  // Applied to a root object alone, since a child lives and dies with its parent.
  if (!gameObject->parentObject()) DontDestroyOnLoad(gameObject);
  Refresh();
  if (DataFolder::IsReadOnlyCopy())
    Debug::Log("Showing the notice that this copy saves nothing (another copy holds the folder)");
}

void ReadOnlyCopyNotice::Refresh() {
  if (notice) notice->SetActive(DataFolder::IsReadOnlyCopy());
}

}  // namespace tv
