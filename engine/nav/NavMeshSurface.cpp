/*
 * Gathers the triangles of a scene's solid colliders in world space and bakes them into a
 * navigation mesh that is then registered with NavMeshWorld. BuildNavMesh walks the scene from its
 * roots with Collect, which passes accepted colliders to AddCollider; both append to one shared
 * pair of vertex and index lists. A new mesh replaces the old one only after it has built, while a
 * failed build leaves the surface with no mesh and unregistered.
 */
#include "engine/nav/NavMeshSurface.h"

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/io/Debug.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"

namespace tv {
namespace {

void AddBox(std::vector<Vector3>& v, std::vector<int>& idx, const Vector3 (&c)[8]) {
  // Taken before the corners go in, so the face indices point at this box whatever the lists
  // already hold: with 8 vertices present, corner 3 becomes index 11.
  const int base = static_cast<int>(v.size());
  v.insert(v.end(), std::begin(c), std::end(c));
  // Corner k has x from bit 0, y from bit 1, z from bit 2 (low or high).
  static const int faces[6][4] = {{2, 3, 7, 6}, {0, 4, 5, 1}, {0, 2, 6, 4},
                                  {1, 5, 7, 3}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  for (const auto& f : faces)
    idx.insert(idx.end(),
               {base + f[0], base + f[1], base + f[2], base + f[0], base + f[2], base + f[3]});
}

void AddCollider(Collider* c, std::vector<Vector3>& v, std::vector<int>& idx) {
  Transform* t = c->transform;
  if (auto* box = dynamic_cast<BoxCollider*>(c)) {
    const Vector3 h = box->size() * 0.5f;
    Vector3 corners[8];
    for (int k = 0; k < 8; ++k) {
      const Vector3 local(k & 1 ? h.x : -h.x, k & 2 ? h.y : -h.y, k & 4 ? h.z : -h.z);
      corners[k] = t->TransformPoint(box->center() + local);
    }
    AddBox(v, idx, corners);
  } else if (auto* mesh = dynamic_cast<MeshCollider*>(c)) {
    const int base = static_cast<int>(v.size());
    // The collider's offset is added in local space, so the object's scale and rotation apply to
    // it too.
    for (const Vector3& p : mesh->vertices()) v.push_back(t->TransformPoint(p + mesh->center()));
    for (int i : mesh->indices()) idx.push_back(base + i);
  } else {
    // Other shapes are baked as their world-aligned box, which takes in more ground than a round
    // shape covers.
    const Bounds b = c->bounds();
    const Vector3 lo = b.min(), hi = b.max();
    Vector3 corners[8];
    for (int k = 0; k < 8; ++k)
      corners[k] = Vector3(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z);
    AddBox(v, idx, corners);
  }
}

void Collect(GameObject* go, int mask, std::vector<Vector3>& v, std::vector<int>& idx) {
  // An inactive object ends the walk for its whole subtree. A layer outside the mask skips only
  // the object's own colliders; its children are still visited.
  if (go->IsDestroying() || !go->activeInHierarchy()) return;
  if ((mask >> go->layer()) & 1)
    for (Collider* c : go->GetComponents<Collider>())
      if (c->enabledSelf() && !c->isTrigger() && !c->attachedRigidbody()) AddCollider(c, v, idx);
  for (auto& ch : go->children()) Collect(ch.get(), mask, v, idx);
}

}  // namespace

void NavMeshSurface::Reflect(Reflector<NavMeshSurface>& r) {
  TV_FIELD(r, agentRadius);
  TV_FIELD(r, agentHeight);
  TV_FIELD(r, agentMaxClimb);
  TV_FIELD(r, agentMaxSlope);
  TV_FIELD(r, cellSize);
  TV_FIELD(r, cellHeight);
  TV_FIELD(r, layerMask);
  TV_FIELD(r, center);
  TV_FIELD(r, size);
  r.Property("polygonCount", &NavMeshSurface::polygonCount);
  TV_OP(r, BuildNavMesh);
  // Bakes before the other components of its scene start, so agents find a mesh at once.
  r.ExecutionOrder(-1000);
}

void NavMeshSurface::Start() {
  // A blueprint built only to be checked is on its way out: nothing of it is there to bake.
  if (gameObject->IsDestroying()) return;
  BuildNavMesh();
}

void NavMeshSurface::BuildNavMesh() {
  std::vector<Vector3> verts;
  std::vector<int> idx;
  if (Scene* s = gameObject->scene())
    for (auto& root : s->roots()) Collect(root.get(), layerMask, verts, idx);
  NavMeshBuildSettings st;
  st.agentRadius = agentRadius;
  st.agentHeight = agentHeight;
  st.agentMaxClimb = agentMaxClimb;
  st.agentMaxSlope = agentMaxSlope;
  st.cellSize = cellSize;
  st.cellHeight = cellHeight;
  // The limit needs both x and z above 0; a y of 0 or less then leaves the height open. The
  // transform moves the centre but does not turn or scale the size, so the box stays
  // world-aligned.
  if (size.x > 0 && size.z > 0) {
    st.useBounds = true;
    const Vector3 c = transform->TransformPoint(center);
    const Vector3 h = glm::abs(size) * 0.5f;
    st.boundsMin = c - h;
    st.boundsMax = c + h;
    if (size.y <= 0) {
      st.boundsMin.y = -1e6f;
      st.boundsMax.y = 1e6f;
    }
  }
  auto mesh = std::make_shared<NavMesh>();
  NavMeshWorld& nw = World::Current().Service<NavMeshWorld>();
  if (!mesh->Build(st, verts, idx)) {
    Debug::LogError(fmt::format("NavMeshSurface {}: no navigation mesh baked", gameObject->name()));
    mesh_.reset();
    nw.Remove(this);
    return;
  }
  mesh_ = std::move(mesh);
  nw.Add(this);
}

void NavMeshSurface::OnDestroy() {
  if (World* w = World::TryCurrent())
    if (auto* nw = w->FindService<NavMeshWorld>()) nw->Remove(this);
  mesh_.reset();
}

}  // namespace tv
