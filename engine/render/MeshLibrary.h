#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/MathTypes.h"
#include "engine/render/Bounds.h"

namespace tv {

// Triangles in the engine's frame (+X right, +Y up, +Z forward). Every triangle (a, b, c) is wound
// so that cross(b - a, c - a) points out of the surface. `colors` is empty or one per vertex and
// tints the material's colour (a wheel's tyre is dark whatever its rim paint).
struct MeshData {
  std::vector<Vector3> positions, normals;
  std::vector<Vector2> uvs;
  std::vector<Color> colors;
  std::vector<uint32_t> indices;
  Bounds bounds;
};

// The built-in procedural meshes a MeshFilter's `mesh` names. Pure geometry, no graphics API, so
// a headless scene check can ask Has() and a back end uploads Get().
//
// Names (sizes in mesh units, centred on the origin unless said):
//   "Cube"      1 x 1 x 1
//   "Plane"     10 x 10 on XZ, facing +Y, 10 x 10 cells
//   "Quad"      1 x 1 on XY, facing -Z (towards a camera looking along +Z)
//   "Sphere"    diameter 1
//   "Cylinder"  diameter 1, height 2 along Y, capped
//   "Capsule"   diameter 1, height 2 along Y
//   "Torus"     a ring standing in the XY plane (drive through it along Z), outer diameter 1;
//   "Torus:T"   T = tube radius, 0 < T <= 0.25 (default 0.08)
//   "Ramp"      a wedge in the unit box rising along +Z: floor at y -0.5, top edge at z +0.5
//   "Wheel"     = "Wheel:5:0.3"
//   "Wheel:S"   S spokes (0..24; 0 is a closed dish), default depth
//   "Wheel:S:D" and tyre width D (0 < D <= 1); diameter 1, axle along X, so a wheel model
//               scaled by its diameter turns about its local X as the car rolls along Z
// Numbers are plain decimals. Anything else is unknown: Has() is false and Get() null.
struct MeshLibrary {
  static bool Has(const std::string& name);
  // Built on first use and kept; the pointer stays valid for the program's life.
  static const MeshData* Get(const std::string& name);
  // The base names above (parametrised forms not listed).
  static std::vector<std::string> Names();
};

}  // namespace tv
