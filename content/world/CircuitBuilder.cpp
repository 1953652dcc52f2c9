/*
 * Turns a closed list of centre-line points into a circuit, all within Awake. Each straight runs
 * from point i to point i+1, the last one back to the first, and one pass over them lays asphalt,
 * corner joints, kerbs and barriers. The first straight then gets the start line, the pit and gate
 * 0, and the other gates follow from the layout. Sideways offsets all start from half the track
 * width, so the figures for run-off, pit and barriers have to agree between the blocks.
 */
#include "content/world/CircuitBuilder.h"

#include <cmath>
#include <vector>

#include "content/ContentData.h"
#include "content/world/WorldKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Debug.h"
#include "engine/physics/BoxCollider.h"
#include "game/gameplay/LapCheckpoint.h"

namespace tv {

using worldkit::Json;
using worldkit::ReadFloat;

namespace {
// Heading in degrees from +Z: a straight along +Z gives 0, one along +X gives 90. The boxes have
// their length on local Z, so this yaw lays them along the straight.
float YawOf(Vector3 d) { return glm::degrees(std::atan2(d.x, d.z)); }
}  // namespace

void CircuitBuilder::Reflect(Reflector<CircuitBuilder>& r) {
  TV_FIELD(r, layout);
  TV_FIELD(r, pieces);
  TV_FIELD(r, lapLength);
  TV_FIELD(r, gateCount);
}

void CircuitBuilder::Awake() {
  pieces = 0;  // counts of this build only (a dumped scene carries the last ones)
  lapLength = 0;
  gateCount = 0;
  const Json data = LoadContentData(layout);
  Transform* root = transform;
  World::ConstructionScope scope;

  if (worldkit::AddGround(root, data, {600, 1, 600}, "Materials/Grass")) ++pieces;

  std::vector<Vector3> pts;
  if (auto it = data.find("centreLine"); it != data.end() && it->is_array())
    for (const Json& p : *it) pts.push_back(worldkit::ReadGround(p, 0, {0, 0, 0}));
  // The ground is already laid at this point, but no track or gate follows, and lapLength and
  // gateCount stay 0.
  if (pts.size() < 3) {
    Debug::LogError(layout + ": a circuit needs at least three centre-line points");
    return;
  }
  const float w = ReadFloat(data, "width", 14);
  const float runOff = ReadFloat(data, "runOff", 6);
  const float kerbLen = ReadFloat(data, "kerbLength", 18);
  const size_t n = pts.size();

  GameObject* track = GameObject::Create("Track", root);
  GameObject* kerbs = GameObject::Create("Kerbs", root);
  GameObject* barriers = GameObject::Create("Barriers", root);
  for (size_t i = 0; i < n; ++i) {
    const Vector3 a = pts[i], b = pts[(i + 1) % n];
    const Vector3 d = b - a;
    const float len = glm::length(d);
    // A straight under 1 m is left out whole, joint and barriers included, and adds nothing to
    // lapLength. This also keeps the division by len away from zero. Later pieces still carry the
    // number of their own point.
    if (len < 1) continue;
    lapLength += len;
    // Heading (0, 0, 1) has its right at (1, 0, 0), so a side of +1 below is the right edge and -1
    // the left.
    const Vector3 dir = d / len, right(dir.z, 0, -dir.x);
    const float yaw = YawOf(dir);
    const Vector3 mid = 0.5f * (a + b);
    const std::string id = std::to_string(i);
    worldkit::AddBox(track->transform(), {"Straight" + id,
                                          mid + Vector3(0, 0.01f, 0),
                                          {w, 0.02f, len},
                                          {0, yaw, 0},
                                          "Materials/Asphalt",
                                          "Cube",
                                          false});
    // A round joint fills the corner between two straights.
    worldkit::AddBox(track->transform(), {"Corner" + id,
                                          a + Vector3(0, 0.012f, 0),
                                          {w, 0.02f, w},
                                          {0, 0, 0},
                                          "Materials/Asphalt",
                                          "Cylinder",
                                          false});
    // The cylinder model is 2 high at scale 1, so 0.01 gives the 0.02 thickness asked for above.
    // The joint sits 2 mm higher than the straights, so the overlapping faces do not coincide.
    track->transform()->Find("Corner" + id)->SetLocalScale({w, 0.01f, w});
    // Kerbs at both ends of the straight, red and white in 2 m blocks, on both edges.
    for (int end : {0, 1}) {
      for (int side : {1, -1}) {
        // The kerb stops at kerbLength or 45% of the straight, whichever is shorter. With 18 m
        // asked for, a long straight gets nine blocks at each end; a 20 m one is limited to 9 m
        // and gets five.
        for (int k = 0; k * 2.0f < std::min(kerbLen, 0.45f * len); ++k) {
          const float along = end == 0 ? 1.0f + 2.0f * k : len - 1.0f - 2.0f * k;
          const Vector3 c =
              a + dir * along + right * (side * (0.5f * w + 0.6f)) + Vector3(0, 0.06f, 0);
          worldkit::AddBox(kerbs->transform(), {"Kerb" + id + "_" + std::to_string(end) +
                                                    std::to_string(side > 0) + std::to_string(k),
                                                c,
                                                {1.2f, 0.12f, 2.0f},
                                                {0, yaw, 0},
                                                k % 2 ? "Materials/KerbWhite" : "Materials/KerbRed",
                                                "Cube",
                                                false});
          ++pieces;
        }
      }
    }
    // Barriers beyond the run-off, mitred at the corners: on the outside of a corner a barrier
    // runs on to meet the next one, on the inside it stops short of where the next straight's
    // lane passes (run on, it would stand across that lane).
    const auto pit = data.find("pit");
    const bool hasPit = pit != data.end() && pit->is_object();
    // Must follow the same sign rule as the pit block further down, or the widened barrier would
    // stand on the side without garages.
    const float pitSide = hasPit && worldkit::Get<int>(*pit, "side", -1) >= 0 ? 1.0f : -1.0f;
    // Signed angle in radians between two successive straights. Heading +Z and then +X, d1 lies
    // wholly along r0 and atan2(1, 0) gives +90 degrees.
    auto turnAt = [&](size_t from, size_t at, size_t to) {
      const Vector3 d0 = glm::normalize(pts[at] - pts[from]),
                    d1 = glm::normalize(pts[to] - pts[at]);
      const Vector3 r0(d0.z, 0, -d0.x);
      return std::atan2(glm::dot(d1, r0), glm::dot(d1, d0));  // + turns right
    };
    const float turnIn = turnAt((i + n - 1) % n, i, (i + 1) % n);
    const float turnOut = turnAt(i, (i + 1) % n, (i + 2) % n);
    for (int side : {1, -1}) {
      // With the default sizes this is 7 + 6 = 13 m. On the pit side of straight 0 it becomes 7 +
      // 2.5 + 10 + 9 = 28.5 m, 1 m past the back of the garages at 27.5.
      float off = 0.5f * w + runOff;
      // Beside the pit straight the barrier stands behind the garages.
      if (i == 0 && hasPit && side == pitSide)
        off = 0.5f * w + 2.5f + ReadFloat(*pit, "width", 10) + 9;
      auto run = [&](float turn) {
        // The offset lines of two straights meet off * tan(turn / 2) from the corner: 13 m for an
        // offset of 13 and a 90 degree turn. The cap of 2.2 rad keeps the tangent below 2, as it
        // would grow without limit towards a half turn.
        const float mitre = off * std::tan(std::min(std::abs(turn), 2.2f) * 0.5f);
        const bool inside = (turn > 0) == (side > 0);
        return std::abs(turn) < 1e-3f ? 0.0f : (inside ? -mitre : mitre + 0.5f);
      };
      // Negative values shorten the barrier. Each end gives up at most 45% of the straight, so a
      // tenth of it remains and the box length stays positive.
      const float back = std::max(run(turnIn), -0.45f * len);
      const float ahead = std::max(run(turnOut), -0.45f * len);
      // The ends move by different amounts, so the centre shifts by half the difference. For len
      // 100, back -13 and ahead 13.5 the box is 100.5 long and its centre 13.25 m further on.
      worldkit::AddBox(barriers->transform(), {"Barrier" + id + (side > 0 ? "R" : "L"),
                                               mid + dir * (0.5f * (ahead - back)) +
                                                   right * (side * off) + Vector3(0, 0.6f, 0),
                                               {0.6f, 1.2f, len + back + ahead},
                                               {0, yaw, 0},
                                               "Materials/Barrier"});
      ++pieces;
    }
    pieces += 2;
  }

  // Start line across the first straight, and the pit lane beside it behind its wall.
  {
    const Vector3 a = pts[0], b = pts[1 % n];
    const Vector3 dir = glm::normalize(b - a), right(dir.z, 0, -dir.x);
    const float yaw = YawOf(dir);
    const float startAt = ReadFloat(data, "startAt", 30);
    for (int k = 0; k < 7; ++k)
      worldkit::AddBox(track->transform(),
                       {"StartLine" + std::to_string(k),
                        a + dir * startAt + right * ((k - 3) * w / 7) + Vector3(0, 0.025f, 0),
                        {w / 7, 0.02f, 1.5f},
                        {0, yaw, 0},
                        k % 2 ? "Materials/Paint" : "Materials/Tyre",
                        "Cube",
                        false});
    if (auto p = data.find("pit"); p != data.end() && p->is_object()) {
      GameObject* pit = GameObject::Create("PitLane", root);
      const float side = worldkit::Get<int>(*p, "side", -1) < 0 ? -1.0f : 1.0f;
      // At the defaults the lane covers 20 to 160 m along the straight and its wall is 110 m long,
      // which leaves 15 m open at each end.
      const float from = ReadFloat(*p, "from", 20), to = ReadFloat(*p, "to", 160);
      const float lane = ReadFloat(*p, "width", 10);
      const float gapToTrack = 0.5f * w + 2.5f;
      const Vector3 mid =
          a + dir * (0.5f * (from + to)) + right * (side * (gapToTrack + 0.5f * lane));
      worldkit::AddBox(pit->transform(), {"Lane",
                                          mid + Vector3(0, 0.01f, 0),
                                          {lane, 0.02f, to - from},
                                          {0, yaw, 0},
                                          "Materials/Concrete",
                                          "Cube",
                                          false});
      // The pit wall leaves open ends to drive in and out of the lane.
      worldkit::AddBox(pit->transform(),
                       {"PitWall",
                        a + dir * (0.5f * (from + to)) + right * (side * (0.5f * w + 1.2f)) +
                            Vector3(0, 0.5f, 0),
                        {0.5f, 1.0f, to - from - 30},
                        {0, yaw, 0},
                        "Materials/Barrier"});
      const int garages = worldkit::Get<int>(*p, "garages", 8);
      for (int k = 0; k < garages; ++k) {
        // The garages share the lane less 10 m at each end: at the defaults eight slots of 15 m,
        // the first centred at 37.5 m, each box 14 m long to leave a 1 m gap.
        const float along = from + 10 + (to - from - 20) * (k + 0.5f) / garages;
        worldkit::AddBox(
            pit->transform(),
            {"Garage" + std::to_string(k),
             a + dir * along + right * (side * (gapToTrack + lane + 4)) + Vector3(0, 2.5f, 0),
             {8, 5, (to - from - 20) / garages - 1},
             {0, yaw, 0},
             k % 2 ? "Materials/Concrete" : "Materials/Stone"});
      }
      pieces += 2 + garages;
    }
  }

  // The lap gates: the start/finish line (gate 0, across the pit lane too, so a lap through the
  // pits still crosses it), then one across the middle of each straight the layout lists, in
  // driving order.
  {
    GameObject* gates = GameObject::Create("Gates", root);
    auto gate = [&](int index, Vector3 at, float yaw, float width) {
      GameObject* g = GameObject::Create("Gate" + std::to_string(index), gates->transform());
      g->transform()->SetPosition(at + Vector3(0, 2, 0));
      g->transform()->SetRotation(Euler(0, yaw, 0));
      auto* box = g->AddComponent<BoxCollider>();
      box->SetSize({width, 4, 2});
      box->SetIsTrigger(true);
      g->AddComponent<LapCheckpoint>()->index = index;
      ++pieces;
    };
    const Vector3 a = pts[0], b = pts[1 % n];
    const Vector3 dir = glm::normalize(b - a);
    const float pitWidth = [&] {
      auto p = data.find("pit");
      return p != data.end() && p->is_object() ? ReadFloat(*p, "width", 10) + 12 : 0.0f;
    }();
    const float startAt = ReadFloat(data, "startAt", 30);
    // Widened on both sides alike, so it spans the pit lane whichever side that is on. At the
    // defaults 14 + 2 * (6 + 22) = 70 m, 35 m each way.
    gate(0, a + dir * startAt, YawOf(dir), w + 2 * (runOff + pitWidth));
    // The grid spot behind the line, facing along the straight, and the lap from it.
    GameObject* grid = GameObject::Create("LapGrid", gates->transform());
    grid->transform()->SetPosition(a + dir * std::max(0.0f, startAt - 25) + Vector3(0, 0.6f, 0));
    grid->transform()->SetRotation(Euler(0, YawOf(dir), 0));
    lapLine_.clear();
    // Back down to ground level. Points 1 to n-1 follow, then point 0 again, and a last point 40 m
    // past the line, so the path crosses it.
    lapLine_.push_back(grid->transform()->position() - Vector3(0, 0.6f, 0));
    for (size_t i = 1; i <= n; ++i) lapLine_.push_back(pts[i % n]);
    lapLine_.push_back(a + dir * (startAt + 40));
    int index = 0;
    if (auto it = data.find("gates"); it != data.end() && it->is_array()) {
      for (const Json& e : *it) {
        const int k = e.is_number_integer() ? e.get<int>() : -1;
        if (k < 0 || static_cast<size_t>(k) >= n) {
          Debug::LogError(layout + ": a gate names no straight of the circuit");
          continue;
        }
        const Vector3 p0 = pts[static_cast<size_t>(k)], p1 = pts[(static_cast<size_t>(k) + 1) % n];
        if (glm::length(p1 - p0) < 1) continue;
        // The index grows only for a gate that is really built, so skipped entries leave no hole
        // in the numbering.
        gate(++index, 0.5f * (p0 + p1), YawOf(glm::normalize(p1 - p0)), w + 2 * runOff);
      }
    }
    gateCount = index + 1;
  }

  GameObject* extras = GameObject::Create("Pieces", root);
  worldkit::BuildPieces(extras->transform(), data, layout);
  pieces += extras->transform()->childCount();
}

}  // namespace tv
