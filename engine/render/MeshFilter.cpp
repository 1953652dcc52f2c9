#include "engine/render/MeshFilter.h"

namespace tv {

void MeshFilter::Reflect(Reflector<MeshFilter>& r) { r.Field("mesh", &MeshFilter::mesh); }

}  // namespace tv
