/*
 * Turns a layout's centre line into road slabs, walls and ramps under one child object, then moves
 * the level's own objects into place along it. Awake runs Build, which fills points_, and the
 * queries interpolate or sum over that same list. Points are local, with z held in a Vector2's y.
 * Until Build has found two usable points, PointAt and YawAt give the component's own pose,
 * CentreLine is empty and length is zero.
 */
#include "content/CourseBuilder.h"

#include <algorithm>
#include <cmath>

#include "content/ContentData.h"
#include "engine/core/GameObject.h"
#include "engine/io/Debug.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace tv {
namespace {
constexpr float kDeg = 57.29578f;

// Points closer than 1e-4 have no usable heading, so +z stands in and nothing divides by zero.
Vector2 Dir(Vector2 a, Vector2 b) {
  const Vector2 d = b - a;
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  return len > 1e-4f ? d / len : Vector2(0, 1);
}
// Right of a heading in this left-handed frame (+x right when facing +z).
Vector2 RightOf(Vector2 d) { return {d.y, -d.x}; }
// The x part goes first because yaw 0 faces +z: a heading of (1, 0) gives 90 degrees.
float YawOf(Vector2 d) { return std::atan2(d.x, d.y) * kDeg; }
float Len(Vector2 d) { return std::sqrt(d.x * d.x + d.y * d.y); }
}  // namespace

void CourseBuilder::Reflect(Reflector<CourseBuilder>& r) {
  TV_FIELD(r, layout);
  TV_FIELD(r, width);
  TV_FIELD(r, wallHeight);
}

void CourseBuilder::Awake() { Build(); }

// Only the Surface child is scaled. The block itself keeps scale 1 and gives its collider the full
// size directly, so the size is not applied twice. With solid false there is nothing to hit.
GameObject* CourseBuilder::Block(const std::string& name, const Vector3& c, float yaw, float pitch,
                                 const Vector3& size, const char* material, bool solid) {
  GameObject* go = GameObject::Create(name, root_->transform());
  go->transform()->SetLocalPosition(c);
  go->transform()->SetLocalRotation(Euler(pitch, yaw, 0));
  if (solid) go->AddComponent<BoxCollider>()->SetSize(size);
  GameObject* surface = GameObject::Create("Surface", go->transform());
  surface->transform()->SetLocalScale(size);
  surface->AddComponent<MeshFilter>()->mesh = "Cube";
  auto* renderer = surface->AddComponent<MeshRenderer>();
  if (auto m = Resources::Load<Material>(material)) renderer->SetSharedMaterials({*m});
  return go;
}

void CourseBuilder::Build() {
  const Json data = LoadContentData(layout);
  width = JsonGet<float>(data, "width", width);
  wallHeight = JsonGet<float>(data, "wallHeight", wallHeight);
  points_.clear();
  if (data.contains("points") && data["points"].is_array())
    for (const Json& p : data["points"])
      if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number())
        points_.emplace_back(p[0].get<float>(), p[1].get<float>());
  // One point gives no direction, and the end walls below read points_[1] and points_[n - 2].
  if (points_.size() < 2) {
    Debug::LogError("CourseBuilder: layout '" + layout + "' has no centre line; no course built");
    points_.clear();
    return;
  }
  root_ = GameObject::Create("Course", transform);
  const size_t n = points_.size();
  const float half = width * 0.5f;

  // Road slabs, stretched by half a width at the ends so corners stay covered.
  for (size_t i = 0; i + 1 < n; ++i) {
    const Vector2 a = points_[i], b = points_[i + 1], d = Dir(a, b), m = (a + b) * 0.5f;
    // Neighbouring slabs overlap at corners; the 0.002 step in height keeps their top faces out of
    // one plane, where they would flicker.
    const float y = (i % 2) ? 0.012f : 0.01f;
    // The extra length is shared by both ends: at width 22 it is 11, so 5.5 at each.
    Block("Road" + std::to_string(i), {m.x, y, m.y}, YawOf(d), 0,
          {width, 0.02f, Len(b - a) + width * 0.5f}, "Materials/Asphalt", false);
  }

  // Walls along mitred offset lines on both sides.
  for (float side : {-1.0f, 1.0f}) {
    std::vector<Vector2> edge;
    for (size_t i = 0; i < n; ++i) {
      // The first point has no segment before it and the last none after, so each uses its one
      // segment twice and the wall starts or ends square to the road.
      const Vector2 dIn = i > 0 ? Dir(points_[i - 1], points_[i]) : Dir(points_[0], points_[1]);
      const Vector2 dOut = i + 1 < n ? Dir(points_[i], points_[i + 1]) : dIn;
      const Vector2 rIn = RightOf(dIn), rOut = RightOf(dOut);
      Vector2 miter = rIn + rOut;
      const float ml = Len(miter);
      // In a full U-turn the two normals cancel out, which leaves no mitre to normalise.
      miter = ml > 1e-4f ? miter / ml : rIn;
      // Dividing by this cosine keeps the wall line at a constant distance from both segments.
      // With width 22 the offset is 11.5, the extra 0.5 being half the wall's thickness; a 90
      // degree corner gives 11.5 / 0.707 = 16.3. The floor of 0.3 stops a hairpin's corner at
      // 38.3.
      const float cosHalf = std::max(0.3f, miter.x * rIn.x + miter.y * rIn.y);
      edge.push_back(points_[i] + miter * (side * (half + 0.5f) / cosHalf));
    }
    for (size_t i = 0; i + 1 < n; ++i) {
      const Vector2 a = edge[i], b = edge[i + 1], m = (a + b) * 0.5f;
      Block((side < 0 ? "WallL" : "WallR") + std::to_string(i), {m.x, wallHeight * 0.5f, m.y},
            YawOf(Dir(a, b)), 0, {1, wallHeight, Len(b - a) + 1}, "Materials/Concrete", true);
    }
  }
  // Closed at both ends: behind the start and past the finish.
  for (int end = 0; end < 2; ++end) {
    const Vector2 p = end ? points_[n - 1] : points_[0];
    const Vector2 d = end ? Dir(points_[n - 2], points_[n - 1]) : Dir(points_[0], points_[1]);
    const Vector2 c = p + d * (end ? 1.0f : -1.0f);
    Block(end ? "EndWall" : "StartWall", {c.x, wallHeight * 0.5f, c.y}, YawOf(d), 0,
          {width + 2, wallHeight, 1}, "Materials/Concrete", true);
  }

  // Ramps: the top rises from the road to `height` over `length`.
  if (data.contains("ramps") && data["ramps"].is_array())
    for (const Json& ramp : data["ramps"]) {
      // A ramp without `at` gets -1 and so fails the range check below.
      const float at = JsonGet<float>(ramp, "at", -1);
      const float len = JsonGet<float>(ramp, "length", 10);
      const float h = JsonGet<float>(ramp, "height", 1);
      if (at < 0 || at > static_cast<float>(n - 1) || len <= 0 || h <= 0) {
        Debug::LogError("CourseBuilder: a ramp of '" + layout + "' lies off the course; skipped");
        continue;
      }
      // A ramp 10 long and 1 high gets a pitch of 5.7 degrees and a slab 10.05 long.
      const float pitch = std::atan2(h, len) * kDeg;
      const float slope = std::sqrt(len * len + h * h);
      // PointAt answers in world space, while Block places in the course's local space.
      const Vector3 local = transform->InverseTransformPoint(PointAt(at));
      // The ramp is centred on `at`, half its length to each side. The slab is 0.5 thick, so
      // lowering its centre by 0.25 times the cosine puts the middle of its top face at h / 2. The
      // negative pitch lifts the far end.
      Block("Ramp", {local.x, h * 0.5f - 0.25f * std::cos(pitch / kDeg), local.z}, YawAt(at),
            -pitch, {width * 0.6f, 0.5f, slope}, "Materials/Concrete", true);
    }

  // The level's own objects along the line.
  if (data.contains("place") && data["place"].is_array())
    for (const Json& p : data["place"]) {
      const std::string path = JsonGet<std::string>(p, "path", "");
      Transform* t = path.empty() ? nullptr : transform->Find(path);
      if (!t) {
        Debug::LogError("CourseBuilder: '" + layout + "' places '" + path +
                        "', which the level does not have");
        continue;
      }
      // Unlike a ramp, an object placed off the line is pulled back to the nearest end.
      const float at = std::clamp(JsonGet<float>(p, "at", 0), 0.0f, static_cast<float>(n - 1));
      Vector3 pos = PointAt(at, JsonGet<float>(p, "side", 0));
      pos.y += JsonGet<float>(p, "y", 0);
      t->SetPositionAndRotation(pos, Euler(0, YawAt(at) + JsonGet<float>(p, "turn", 0), 0));
    }
}

std::vector<Vector3> CourseBuilder::CentreLine() const {
  std::vector<Vector3> out;
  for (const Vector2& p : points_) out.push_back(transform->TransformPoint({p.x, 0, p.y}));
  return out;
}

Vector3 CourseBuilder::PointAt(float at, float side) const {
  if (points_.size() < 2) return transform->position();
  const size_t last = points_.size() - 1;
  at = std::clamp(at, 0.0f, static_cast<float>(last));
  // The last point belongs to the segment before it: with five points, `at` 4 gives i = 3 and t =
  // 1, so points_[i + 1] stays in range.
  const size_t i = std::min(static_cast<size_t>(at), last - 1);
  const float t = at - static_cast<float>(i);
  const Vector2 a = points_[i], b = points_[i + 1];
  // A positive side is to the right of travel. The heading belongs to one segment, so an offset
  // point jumps where the line bends.
  const Vector2 p = a + (b - a) * t + RightOf(Dir(a, b)) * side;
  return transform->TransformPoint({p.x, 0, p.y});
}

float CourseBuilder::YawAt(float at) const {
  if (points_.size() < 2) return transform->eulerAngles().y;
  const size_t last = points_.size() - 1;
  at = std::clamp(at, 0.0f, static_cast<float>(last));
  const size_t i = std::min(static_cast<size_t>(at), last - 1);
  // Yaw is constant along a segment and steps at each point instead of blending.
  return YawOf(Dir(points_[i], points_[i + 1])) + transform->eulerAngles().y;
}

// Measured between local points, so the object's scale does not count.
float CourseBuilder::length() const {
  float sum = 0;
  for (size_t i = 0; i + 1 < points_.size(); ++i) sum += Len(points_[i + 1] - points_[i]);
  return sum;
}

}  // namespace tv
