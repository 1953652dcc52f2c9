/*
 * Builds simple meshes from their names and keeps them for the life of the program. Get looks in
 * its cache first; for a new name, Recipe parses and checks the text and returns a function that
 * runs one of the Make generators. Each generator feeds a Builder, which collects vertices,
 * orients triangles by their normals and computes the bounds in Finish. Generators do not check
 * their numbers again, so the ranges in Recipe are what keep them valid.
 */
#include "engine/render/MeshLibrary.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace tv {
namespace {

constexpr float kPi = 3.14159265358979f;

class Builder {
 public:
  // Returns the new vertex's index. The four arrays grow together, so one index fits them all.
  uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& uv,
                  const Color& c = Color::white()) {
    m_.positions.push_back(p);
    m_.normals.push_back(n);
    m_.uvs.push_back(uv);
    m_.colors.push_back(c);
    return static_cast<uint32_t>(m_.positions.size() - 1);
  }

  // Winds the triangle outwards (by its vertex normals) and drops slivers of no area, so every
  // generator below can list corners in whatever order is natural to it.
  void Tri(uint32_t a, uint32_t b, uint32_t c) {
    const Vector3& pa = m_.positions[a];
    const Vector3 cr = glm::cross(m_.positions[b] - pa, m_.positions[c] - pa);
    // cr is twice the triangle's area in length, so this drops areas below about 5e-8. The
    // vertices stay in the mesh, merely unused by this triangle.
    if (glm::dot(cr, cr) < 1e-14f) return;
    const Vector3 n = m_.normals[a] + m_.normals[b] + m_.normals[c];
    // Afterwards cross(b - a, c - a) points to the same side as the normals. A wrong normal
    // therefore also turns the triangle round.
    if (glm::dot(cr, n) < 0) std::swap(b, c);
    m_.indices.insert(m_.indices.end(), {a, b, c});
  }

  // A flat quad with its own vertices; corners in order around the edge.
  void Quad(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
            const Vector3& normal, const Color& c = Color::white()) {
    const uint32_t a = Vertex(p0, normal, {0, 0}, c), b = Vertex(p1, normal, {1, 0}, c),
                   d = Vertex(p2, normal, {1, 1}, c), e = Vertex(p3, normal, {0, 1}, c);
    // Split along the p0-p2 diagonal; corners given out of edge order would make the halves
    // overlap.
    Tri(a, b, d);
    Tri(a, d, e);
  }

  void FlatTri(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& normal) {
    // The order in which arguments are evaluated is unspecified, so the three vertices may be
    // stored in any order, but each index still belongs to its own corner.
    Tri(Vertex(p0, normal, {0, 0}), Vertex(p1, normal, {1, 0}), Vertex(p2, normal, {0, 1}));
  }

  // A smooth surface over (u, v) in [0,1]^2, cols x rows cells.
  void Grid(int cols, int rows, const std::function<void(float, float, Vector3&, Vector3&)>& f,
            const Color& c = Color::white()) {
    // Offsets the indices so that a grid can be added to a mesh that already has vertices.
    const uint32_t base = static_cast<uint32_t>(m_.positions.size());
    // One more vertex than cells each way, so 10 x 10 cells take 121 vertices. A closed surface
    // repeats its seam, letting u reach 1 there instead of jumping back to 0. Both counts must be
    // at least 1, as they are divided by.
    for (int j = 0; j <= rows; ++j)
      for (int i = 0; i <= cols; ++i) {
        const float u = static_cast<float>(i) / cols, v = static_cast<float>(j) / rows;
        Vector3 p, n;
        f(u, v, p, n);
        Vertex(p, n, {u, v}, c);
      }
    // Row by row: with 10 columns and base 0, at(3, 2) is 2 * 11 + 3 = 25.
    const auto at = [&](int i, int j) { return base + static_cast<uint32_t>(j * (cols + 1) + i); };
    for (int j = 0; j < rows; ++j)
      for (int i = 0; i < cols; ++i) {
        Tri(at(i, j), at(i + 1, j), at(i + 1, j + 1));
        Tri(at(i, j), at(i + 1, j + 1), at(i, j + 1));
      }
  }

  // A flat ring (or disc when inner is 0) around the X axis at x, facing `side` (+1 / -1) along X.
  void RingX(float x, float inner, float outer, float side, int segments, const Color& c) {
    const Vector3 n{side, 0, 0};
    Grid(
        segments, 1,
        [&](float u, float v, Vector3& p, Vector3& nn) {
          // With inner 0 the whole first row falls on the centre, and Tri drops the empty half of
          // each cell.
          const float a = u * 2 * kPi, r = inner + (outer - inner) * v;
          p = {x, r * std::cos(a), r * std::sin(a)};
          nn = n;
        },
        c);
  }

  // The side of a cylinder around X, normals outwards (or inwards when `inward`).
  void TubeX(float x0, float x1, float radius, int segments, const Color& c) {
    Grid(
        segments, 1,
        [&](float u, float v, Vector3& p, Vector3& n) {
          const float a = u * 2 * kPi;
          // The unit direction away from the axis, used both as normal and, scaled by the radius,
          // as position. x0 may be greater than x1, since Tri settles the winding.
          n = {0, std::cos(a), std::sin(a)};
          p = {x0 + (x1 - x0) * v, radius * n.y, radius * n.z};
        },
        c);
  }

  // A box given by centre, half sizes and an orientation basis.
  void Box(const Vector3& centre, const Vector3& ax, const Vector3& ay, const Vector3& az,
           const Color& c = Color::white()) {
    for (int axis = 0; axis < 3; ++axis) {
      // The axes carry the half-sizes as their lengths. They should be perpendicular, since each
      // face takes one of them as its normal and is spanned by the other two.
      const Vector3 n = axis == 0 ? ax : axis == 1 ? ay : az;
      const Vector3 u = axis == 0 ? ay : axis == 1 ? az : ax;
      const Vector3 v = axis == 0 ? az : axis == 1 ? ax : ay;
      for (float s : {1.0f, -1.0f}) {
        const Vector3 f = centre + n * s;
        // n is as long as the half-size, so it is normalised for shading; an axis of length zero
        // would have no direction.
        Quad(f - u - v, f + u - v, f + u + v, f - u + v, glm::normalize(n * s), c);
      }
    }
  }

  MeshData Finish() {
    if (!m_.positions.empty()) {
      Vector3 mn = m_.positions[0], mx = mn;
      for (const Vector3& p : m_.positions) {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
      }
      // An empty mesh keeps its default bounds.
      m_.bounds = Bounds::FromMinMax(mn, mx);
    }
    // m_ is a member, so without the move it would be copied. The builder is spent after this.
    return std::move(m_);
  }

 private:
  MeshData m_;
};

MeshData MakeCube() {
  Builder b;
  b.Box({0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, 0.5f});
  return b.Finish();
}

MeshData MakePlane() {
  Builder b;
  // 10 x 10 units in cells of one unit, flat at y = 0.
  b.Grid(10, 10, [](float u, float v, Vector3& p, Vector3& n) {
    p = {(u - 0.5f) * 10, 0, (v - 0.5f) * 10};
    n = Vec3::up;
  });
  return b.Finish();
}

MeshData MakeQuad() {
  Builder b;
  b.Quad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, Vec3::back);
  return b.Finish();
}

// Rings of latitude from the top pole down; the top half lifted by `stretch`, the bottom half
// lowered by it (a capsule; a sphere when 0).
MeshData MakeRoundY(float stretch) {
  Builder b;
  constexpr int kCols = 24, kRowsHalf = 8;
  // A capsule needs one extra row, because its equator appears twice with the straight wall
  // between.
  const int rows = stretch > 0 ? 2 * kRowsHalf + 1 : 2 * kRowsHalf;
  b.Grid(kCols, rows, [&](float u, float v, Vector3& p, Vector3& n) {
    // v is a rounded quotient, so truncating v * rows could land one row short.
    int row = static_cast<int>(std::lround(v * rows));
    float lift = 0;
    if (stretch > 0) {
      // Row kRowsHalf closes the top cap, row kRowsHalf + 1 opens the bottom one.
      lift = row <= kRowsHalf ? stretch : -stretch;
      // Row 9 becomes 8 again, so both are at theta = 8 / 16 * pi, the equator. With stretch 0.5
      // they lie at y = 0.5 and -0.5, and the capsule is 2 high.
      if (row > kRowsHalf) --row;
    }
    const float theta = static_cast<float>(row) / (2 * kRowsHalf) * kPi;
    const float phi = u * 2 * kPi;
    n = {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
    // Radius 0.5. The vertices of a pole row coincide, and Tri discards the slivers there.
    p = n * 0.5f + Vector3(0, lift, 0);
  });
  return b.Finish();
}

MeshData MakeCylinder() {
  Builder b;
  constexpr int kSeg = 24;
  b.Grid(kSeg, 1, [](float u, float v, Vector3& p, Vector3& n) {
    const float a = u * 2 * kPi;
    n = {std::cos(a), 0, std::sin(a)};
    // y runs from 1 to -1, so the cylinder is 2 high and 1 across.
    p = {0.5f * n.x, 1 - 2 * v, 0.5f * n.z};
  });
  // The caps have their own vertices because their normals differ from the side's; sharing them
  // would round off the edge.
  for (float s : {1.0f, -1.0f}) {
    const uint32_t centre = b.Vertex({0, s, 0}, {0, s, 0}, {0.5f, 0.5f});
    uint32_t prev = 0;
    // The last rim vertex repeats the first to close the fan. prev means nothing until i is 1.
    for (int i = 0; i <= kSeg; ++i) {
      const float a = static_cast<float>(i) / kSeg * 2 * kPi;
      const uint32_t v = b.Vertex({0.5f * std::cos(a), s, 0.5f * std::sin(a)}, {0, s, 0},
                                  {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
      if (i > 0) b.Tri(centre, prev, v);
      prev = v;
    }
  }
  return b.Finish();
}

MeshData MakeTorus(float tube) {
  Builder b;
  // Keeps the outer radius at 0.5 whatever the tube: 0.08 gives a major radius of 0.42 and a hole
  // of radius 0.34.
  const float major = 0.5f - tube;
  b.Grid(48, 12, [&](float u, float v, Vector3& p, Vector3& n) {
    const float a = u * 2 * kPi, t = v * 2 * kPi;
    const Vector3 dir{std::cos(a), std::sin(a), 0};
    n = dir * std::cos(t) + Vector3(0, 0, std::sin(t));
    p = dir * major + n * tube;
  });
  return b.Finish();
}

MeshData MakeRamp() {
  Builder b;
  const Vector3 l0{-0.5f, -0.5f, -0.5f}, r0{0.5f, -0.5f, -0.5f};  // the low edge
  const Vector3 lb{-0.5f, -0.5f, 0.5f}, rb{0.5f, -0.5f, 0.5f};    // floor at the high end
  const Vector3 lt{-0.5f, 0.5f, 0.5f}, rt{0.5f, 0.5f, 0.5f};      // the top edge
  b.Quad(l0, r0, rb, lb, Vec3::down);
  b.Quad(lb, rb, rt, lt, Vec3::forward);
  // The slope rises 1 over a depth of 1, so its normal leans equally up and towards the low edge.
  b.Quad(l0, r0, rt, lt, glm::normalize(Vector3(0, 1, -1)));
  b.FlatTri(l0, lb, lt, Vec3::left);
  b.FlatTri(r0, rb, rt, Vec3::right);
  return b.Finish();
}

// A wheel of radius 0.5 with its axle along X and depth as its full width. Both sides are built
// alike, mirrored by s.
MeshData MakeWheel(int spokes, float depth) {
  Builder b;
  constexpr int kSeg = 32;
  const Color tyre{0.12f, 0.12f, 0.13f}, rim{1, 1, 1}, well{0.25f, 0.25f, 0.27f};
  const float h = depth * 0.5f;
  constexpr float kRimR = 0.34f, kHubR = 0.07f;
  b.TubeX(-h, h, 0.5f, kSeg, tyre);
  for (float s : {1.0f, -1.0f}) {
    b.RingX(s * h, kRimR, 0.5f, s, kSeg, tyre);
    b.RingX(s * h * 0.98f, kRimR - 0.04f, kRimR, s, kSeg, rim);  // the rim's lip
    // No spokes means a closed disc in place of the barrel, spokes and hub.
    if (spokes == 0) {
      b.RingX(s * h * 0.85f, 0, kRimR - 0.04f, s, kSeg, rim);
      continue;
    }
    b.RingX(s * h * 0.3f, 0, kRimR, s, kSeg, well);  // the dark barrel seen between spokes
    // Spokes start at the barrel and stop short of the side: for depth 0.3, h is 0.15 and they run
    // from x = 0.045 to 0.135.
    const float x0 = s * h * 0.3f, x1 = s * h * 0.9f;
    for (int i = 0; i < spokes; ++i) {
      const float a = static_cast<float>(i) / spokes * 2 * kPi;
      const Vector3 radial{0, std::cos(a), std::sin(a)}, tangent{0, -std::sin(a), std::cos(a)};
      // Centre and half-length of a spoke from the hub to the lip: 0.185 and 0.115 span radii 0.07
      // to 0.30.
      const float mid = (kHubR + kRimR - 0.04f) * 0.5f, half = (kRimR - 0.04f - kHubR) * 0.5f;
      b.Box(Vector3((x0 + x1) * 0.5f, 0, 0) + radial * mid, {std::abs(x1 - x0) * 0.5f, 0, 0},
            radial * half, tangent * 0.03f, rim);
    }
    // The hub reaches slightly further out than the spokes, 0.95 of h against 0.9, and the ring
    // below closes its end.
    b.TubeX(s * h * 0.3f, s * h * 0.95f, kHubR, 12, rim);
    b.RingX(s * h * 0.95f, 0, kHubR, s, 12, rim);
  }
  return b.Finish();
}

std::optional<float> Number(const std::string& s) {
  float v = 0;
  const char* end = s.data() + s.size();
  auto r = std::from_chars(s.data(), end, v);
  // The whole text must be a number, so an empty string or "0.1x" fails. from_chars also accepts
  // "inf" and "nan", hence the finite check.
  if (r.ec != std::errc() || r.ptr != end || !std::isfinite(v)) return std::nullopt;
  return v;
}

// "Wheel:6:0.2" gives three parts and "Torus:" gives "Torus" and an empty one. There is always at
// least one part, so Recipe can read p[0].
std::vector<std::string> Split(const std::string& name) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t colon = name.find(':', start);
    parts.push_back(name.substr(start, colon - start));
    if (colon == std::string::npos) return parts;
    start = colon + 1;
  }
}

// How to build a name, or nothing when the name is unknown or its numbers are out of range.
std::function<MeshData()> Recipe(const std::string& name) {
  static const std::map<std::string, std::function<MeshData()>> kFixed = {
      {"Cube", MakeCube},         {"Plane", MakePlane},
      {"Quad", MakeQuad},         {"Sphere", [] { return MakeRoundY(0); }},
      {"Cylinder", MakeCylinder}, {"Capsule", [] { return MakeRoundY(0.5f); }},
      {"Ramp", MakeRamp},
  };
  // Fixed shapes match by the whole name and take no numbers, so "Cube:2" ends as unknown.
  if (auto it = kFixed.find(name); it != kFixed.end()) return it->second;
  const std::vector<std::string> p = Split(name);
  if (p[0] == "Torus" && p.size() <= 2) {
    float tube = 0.08f;
    if (p.size() == 2) {
      const auto t = Number(p[1]);
      // Above 0.25 the tube would be thicker than the major radius, 0.5 - tube, and the hole would
      // close.
      if (!t || *t <= 0 || *t > 0.25f) return {};
      tube = *t;
    }
    // Captured by value, because the function runs after this one has returned.
    return [tube] { return MakeTorus(tube); };
  }
  if (p[0] == "Wheel" && p.size() <= 3) {
    int spokes = 5;
    float depth = 0.3f;
    if (p.size() >= 2) {
      const auto s = Number(p[1]);
      // Checked before the cast to int: "Wheel:5.5" is refused rather than cut to 5, and 0 is
      // allowed as the disc wheel.
      if (!s || *s < 0 || *s > 24 || *s != std::floor(*s)) return {};
      spokes = static_cast<int>(*s);
    }
    if (p.size() == 3) {
      const auto d = Number(p[2]);
      if (!d || *d <= 0 || *d > 1) return {};
      depth = *d;
    }
    return [spokes, depth] { return MakeWheel(spokes, depth); };
  }
  return {};
}

}  // namespace

// Parses the name without building or caching a mesh, so it needs no lock.
bool MeshLibrary::Has(const std::string& name) { return static_cast<bool>(Recipe(name)); }

// Returns null for an unknown name; otherwise the pointer stays valid until the program ends, as
// entries are never removed. The key is the exact text, so "Torus" and "Torus:0.08" are equal
// meshes built separately.
const MeshData* MeshLibrary::Get(const std::string& name) {
  static std::mutex mu;
  static std::map<std::string, std::unique_ptr<MeshData>> built;
  // Held while building too, so threads asking for the same name build it once, though a slow
  // build holds up every other lookup.
  std::lock_guard<std::mutex> lock(mu);
  if (auto it = built.find(name); it != built.end()) return it->second.get();
  const auto recipe = Recipe(name);
  if (!recipe) return nullptr;
  auto mesh = std::make_unique<MeshData>(recipe());
  // Taken before the move below empties mesh.
  const MeshData* out = mesh.get();
  built.emplace(name, std::move(mesh));
  return out;
}

// Base names only; Torus and Wheel also accept numbers after colons, which are not listed.
std::vector<std::string> MeshLibrary::Names() {
  return {"Cube", "Plane", "Quad", "Sphere", "Cylinder", "Capsule", "Torus", "Ramp", "Wheel"};
}

}  // namespace tv
