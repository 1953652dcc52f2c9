/*
 * Takes over a triangle mesh, drops the triangles whose indices fall outside the vertex list, and
 * works out the local box round the vertices.
 */
#include "engine/physics/MeshCollider.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/io/Debug.h"

namespace tv {

void MeshCollider::Reflect(Reflector<MeshCollider>& r) {
  r.Property("triangleCount", &MeshCollider::triangleCount);
}

MeshCollider::~MeshCollider() = default;

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
  std::vector<int> kept;
  kept.reserve(indices.size());
  int dropped = 0;
  const int n = static_cast<int>(vertices.size());
  // Adding to i rather than subtracting from the unsigned size keeps this right for lists shorter
  // than 3. With 7 indices it reads two triangles, and the one left over counts as a single
  // dropped triangle in the log line.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
      ++dropped;
      continue;
    }
    kept.insert(kept.end(), {a, b, c});
  }
  if (dropped > 0 || indices.size() % 3 != 0)
    Debug::LogError(fmt::format("{}: mesh collider dropped {} triangles with missing vertices",
                                gameObject ? gameObject->name() : std::string("?"),
                                dropped + (indices.size() % 3 != 0 ? 1 : 0)));
  vertices_ = std::move(vertices);
  indices_ = std::move(kept);
  Vector3 lo(0), hi(0);
  if (!vertices_.empty()) {
    lo = hi = vertices_[0];
    // The box covers all vertices, including those that no kept triangle uses; without vertices it
    // is a point at the origin.
    for (const Vector3& v : vertices_) {
      lo = glm::min(lo, v);
      hi = glm::max(hi, v);
    }
  }
  localCenter_ = (lo + hi) * 0.5f;
  localExtents_ = (hi - lo) * 0.5f;
  MarkDirty();
}

}  // namespace tv
