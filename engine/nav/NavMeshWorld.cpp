/*
 * Keeps the list of baked surfaces and finds the one near a point, trying them in the order they
 * were added.
 */
#include "engine/nav/NavMeshWorld.h"

#include <algorithm>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"

namespace tv {

void NavMeshWorld::Add(NavMeshSurface* s) {
  // Removing first keeps one entry per surface when it bakes again, and Remove also clears out
  // dead references.
  Remove(s);
  surfaces_.emplace_back(s);
}

void NavMeshWorld::Remove(NavMeshSurface* s) {
  std::erase_if(surfaces_, [s](const Ref<NavMeshSurface>& r) { return !r || r.get() == s; });
}

NavMeshSurface* NavMeshWorld::SurfaceAt(const Vector3& p, float reach, Vector3* onMesh) {
  for (const Ref<NavMeshSurface>& r : surfaces_) {
    if (!r || r->IsDestroying()) continue;
    const NavMesh* m = r->navMesh();
    Vector3 at;
    if (m && m->SamplePosition(p, reach, at)) {
      if (onMesh) *onMesh = at;
      return r.get();
    }
  }
  return nullptr;
}

}  // namespace tv
