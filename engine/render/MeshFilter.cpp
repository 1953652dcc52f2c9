/*
 * Exposes the mesh name as a "Mesh" asset; meshBounds is not registered.
 */
#include "engine/render/MeshFilter.h"

namespace tv {

void MeshFilter::Reflect(Reflector<MeshFilter>& r) { r.Asset("mesh", &MeshFilter::mesh, "Mesh"); }

}  // namespace tv
