/*
 * Bakes triangles into a walkable mesh with Recast and answers nearest-point, path and sliding
 * queries on it with Detour. Build runs a fixed chain of stages, each fed by the results of
 * earlier ones, and stores the mesh and query only after the last has succeeded, so a failed bake
 * leaves the object empty. The queries first snap their positions to a polygon through Nearest,
 * which also turns them away while nothing is baked. Search distances come from the settings of
 * the latest Build call.
 */
#include "engine/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/io/Debug.h"

namespace tv {
namespace {

// A corridor longer than this is cut short; its last polygon is then not the goal's, which
// CalculatePath reports as a partial path.
constexpr int kMaxPolys = 2048;
constexpr int kMaxCorners = 256;
// Detour's default filter refuses polygons whose flags are 0, so a walkable polygon needs at least
// one bit set.
constexpr unsigned short kWalkFlag = 1;

// Recast's working data, freed however the bake ends.
struct BakeScratch {
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* chf = nullptr;
  rcContourSet* cset = nullptr;
  rcPolyMesh* pmesh = nullptr;
  rcPolyMeshDetail* dmesh = nullptr;
  // A bake that stops early leaves later pointers null, which Recast's free functions accept.
  ~BakeScratch() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
  }
};

// Returns false so that a stage can log and leave Build in one statement.
bool Failed(const char* step) {
  Debug::LogError(std::string("NavMesh: bake failed at ") + step);
  return false;
}

}  // namespace

NavMesh::NavMesh() = default;

NavMesh::~NavMesh() {
  // The query points into the mesh, so it goes first.
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

bool NavMesh::Build(const NavMeshBuildSettings& s, const std::vector<Vector3>& vertices,
                    const std::vector<int>& indices) {
  // The old mesh is dropped before the input is checked, so even a rejected rebuild ends up empty
  // rather than keeping outdated ground.
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
  query_ = nullptr;
  mesh_ = nullptr;
  polys_ = 0;
  settings_ = s;
  if (vertices.empty() || indices.size() < 3 || s.cellSize <= 0 || s.cellHeight <= 0) {
    Debug::LogError("NavMesh: nothing to bake (no walkable geometry)");
    return false;
  }

  // Every face is taken as seen from above: the walkable test needs upward windings, and content
  // meshes come in either.
  std::vector<float> verts;
  verts.reserve(vertices.size() * 3);
  for (const Vector3& v : vertices) {
    verts.push_back(v.x);
    verts.push_back(v.y);
    verts.push_back(v.z);
  }
  std::vector<int> tris;
  tris.reserve(indices.size());
  const int nv = static_cast<int>(vertices.size());
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // A triangle with an index out of range is skipped and the rest still bake; one or two
    // leftover indices at the end are ignored by the loop bound.
    if (a < 0 || b < 0 || c < 0 || a >= nv || b >= nv || c >= nv) continue;
    const Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    // With a at the origin, b at +X and c at +Z the normal is (0, -1, 0), so b and c trade places
    // and it points up.
    if (n.y < 0) std::swap(b, c);
    tris.insert(tris.end(), {a, b, c});
  }
  const int nt = static_cast<int>(tris.size() / 3);
  if (nt == 0) return Failed("triangles");

  rcConfig cfg;
  std::memset(&cfg, 0, sizeof cfg);
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Sizes turn into whole voxels on the cautious side: height and radius round up, climb rounds
  // down. The defaults give 10 cells of height, 2 of climb and, from 0.5 / 0.3 = 1.67, a radius of
  // 2 cells.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Region areas count cells: at the default 0.3 m, 64 cells are about 5.8 square metres, and
  // smaller isolated patches are dropped.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcBounds(verts.data(), nv, cfg.bmin, cfg.bmax);
  if (s.useBounds) {
    for (int k = 0; k < 3; ++k) {
      // The box can only shrink the geometry's own bounds, so a generous box adds no empty cells.
      cfg.bmin[k] = std::max(cfg.bmin[k], s.boundsMin[k]);
      cfg.bmax[k] = std::min(cfg.bmax[k], s.boundsMax[k]);
    }
    // Height may be equal where width and depth may not: flat ground has no vertical extent until
    // the agent's height is added below.
    if (cfg.bmin[0] >= cfg.bmax[0] || cfg.bmin[2] >= cfg.bmax[2] || cfg.bmin[1] > cfg.bmax[1])
      return Failed("bounds (no geometry inside them)");
  }
  cfg.bmax[1] += s.agentHeight;  // room above the highest floor
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // The product is taken in 64 bits so that it cannot overflow before the comparison. At 0.3 m
  // cells, a square of 1800 m needs 6000 * 6000 = 36 million cells and still passes.
  if (cfg.width <= 0 || cfg.height <= 0 ||
      static_cast<long long>(cfg.width) * cfg.height > 40'000'000LL)
    return Failed("grid size (the baked area is too large for the cell size)");

  rcContext ctx(false);
  BakeScratch w;
  w.solid = rcAllocHeightfield();
  if (!w.solid || !rcCreateHeightfield(&ctx, *w.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch))
    return Failed("heightfield");
  // Zero is Recast's unwalkable area. Triangles that are too steep keep it but are still
  // rasterized, so they stand as obstacles.
  std::vector<unsigned char> areas(nt, 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, tris.data(), nt,
                          areas.data());
  if (!rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *w.solid,
                            cfg.walkableClimb))
    return Failed("rasterize");
  // This filter can make low steps walkable, so it runs before the two that take away ledges and
  // spans without headroom.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *w.solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *w.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *w.solid);

  w.chf = rcAllocCompactHeightfield();
  if (!w.chf ||
      !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *w.solid, *w.chf))
    return Failed("compact heightfield");
  // Shrinking the area by the agent's radius lets the later queries treat the agent as a point.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *w.chf)) return Failed("erode");
  // The region builder reads this distance field, so it has to come first.
  if (!rcBuildDistanceField(&ctx, *w.chf)) return Failed("distance field");
  if (!rcBuildRegions(&ctx, *w.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
    return Failed("regions");
  w.cset = rcAllocContourSet();
  if (!w.cset ||
      !rcBuildContours(&ctx, *w.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *w.cset))
    return Failed("contours");
  w.pmesh = rcAllocPolyMesh();
  if (!w.pmesh || !rcBuildPolyMesh(&ctx, *w.cset, cfg.maxVertsPerPoly, *w.pmesh))
    return Failed("polygons");
  w.dmesh = rcAllocPolyMeshDetail();
  if (!w.dmesh || !rcBuildPolyMeshDetail(&ctx, *w.pmesh, *w.chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *w.dmesh))
    return Failed("detail mesh");
  if (w.pmesh->npolys == 0) {
    Debug::LogError("NavMesh: nothing to bake (no walkable geometry)");
    return false;
  }
  // Polygons store 16-bit vertex indices and 0xffff marks an unused slot.
  if (w.pmesh->nverts >= 0xffff) return Failed("vertex count (split the baked area)");
  for (int i = 0; i < w.pmesh->npolys; ++i)
    if (w.pmesh->areas[i] == RC_WALKABLE_AREA) w.pmesh->flags[i] = kWalkFlag;

  dtNavMeshCreateParams params;
  std::memset(&params, 0, sizeof params);
  // These pointers borrow the scratch buffers. dtCreateNavMeshData packs their contents into a
  // block of its own, so the scratch data can go when Build returns.
  params.verts = w.pmesh->verts;
  params.vertCount = w.pmesh->nverts;
  params.polys = w.pmesh->polys;
  params.polyAreas = w.pmesh->areas;
  params.polyFlags = w.pmesh->flags;
  params.polyCount = w.pmesh->npolys;
  params.nvp = w.pmesh->nvp;
  params.detailMeshes = w.dmesh->meshes;
  params.detailVerts = w.dmesh->verts;
  params.detailVertsCount = w.dmesh->nverts;
  params.detailTris = w.dmesh->tris;
  params.detailTriCount = w.dmesh->ntris;
  // Agent sizes are in world units here, unlike the voxel counts in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, w.pmesh->bmin);
  rcVcopy(params.bmax, w.pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) return Failed("detour data");

  dtNavMesh* mesh = dtAllocNavMesh();
  // With DT_TILE_FREE_DATA an initialised mesh owns the data block and frees it along with itself.
  if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    if (mesh)
      dtFreeNavMesh(mesh);
    else
      dtFree(data);
    return Failed("detour mesh");
  }
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  // The node count bounds a path search; running out is reported by findPath and makes the path
  // partial.
  if (!query || dtStatusFailed(query->init(mesh, 4096))) {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    return Failed("detour query");
  }
  mesh_ = mesh;
  query_ = query;
  polys_ = w.pmesh->npolys;
  return true;
}

bool NavMesh::Nearest(const Vector3& p, const Vector3& halfExtents, unsigned int& ref,
                      Vector3& pt) const {
  if (!query_) return false;
  dtQueryFilter filter;
  float out[3];
  ref = 0;
  // Finding no polygon in the box still counts as success in Detour, with a ref of 0, so both are
  // tested. The vectors are passed as three consecutive floats.
  if (dtStatusFailed(query_->findNearestPoly(&p.x, &halfExtents.x, &filter, &ref, out)) || !ref)
    return false;
  pt = Vector3(out[0], out[1], out[2]);
  return true;
}

bool NavMesh::SamplePosition(const Vector3& p, float maxDistance, Vector3& onMesh) const {
  unsigned int ref = 0;
  Vector3 pt;
  const Vector3 ext(maxDistance, std::max(maxDistance, settings_.agentHeight), maxDistance);
  if (!Nearest(p, ext, ref, pt)) return false;
  const Vector3 d = pt - p;
  // The search volume is a box, so its corners are cut off here: for a maxDistance of 1, an offset
  // of 0.8 on both axes gives 1.28 and is refused. onMesh is left untouched on failure.
  if (d.x * d.x + d.z * d.z > maxDistance * maxDistance) return false;
  onMesh = pt;
  return true;
}

// Each early return hands back a path with no corners and the default PathInvalid status.
NavMeshPath NavMesh::CalculatePath(const Vector3& from, const Vector3& to) const {
  NavMeshPath path;
  const Vector3 near(settings_.agentRadius * 2 + 0.5f, settings_.agentHeight,
                     settings_.agentRadius * 2 + 0.5f);
  unsigned int startRef = 0, endRef = 0;
  Vector3 start, end;
  if (!Nearest(from, near, startRef, start)) return path;
  bool partial = false;
  if (!Nearest(to, near, endRef, end)) {
    // Off the mesh: head for the point of the mesh nearest to it, and say the path ends there.
    const float reach = Distance(from, to) + near.x;
    // The box around the goal is made wide enough to take in the mesh found near the start: a goal
    // 20 m away with default settings searches 21.5 m to each side.
    if (!Nearest(to, Vector3(reach, reach + settings_.agentHeight, reach), endRef, end))
      return path;
    partial = true;
  }
  dtQueryFilter filter;
  dtPolyRef polys[kMaxPolys];
  int npolys = 0;
  const dtStatus st =
      query_->findPath(startRef, endRef, &start.x, &end.x, &filter, polys, &npolys, kMaxPolys);
  if (dtStatusFailed(st) || npolys == 0) return path;
  // For an unreachable goal, findPath returns the corridor to the polygon it got closest with.
  if (polys[npolys - 1] != endRef) {
    // The goal cannot be reached from here: end at the closest point of the last polygon.
    float closest[3];
    if (dtStatusFailed(query_->closestPointOnPoly(polys[npolys - 1], &end.x, closest, nullptr)))
      return path;
    end = Vector3(closest[0], closest[1], closest[2]);
    partial = true;
  }
  if (dtStatusDetail(st, DT_PARTIAL_RESULT) || dtStatusDetail(st, DT_OUT_OF_NODES)) partial = true;
  float corners[kMaxCorners * 3];
  int ncorners = 0;
  // Pulls the corridor of polygons tight into the few points where the path has to bend.
  if (dtStatusFailed(query_->findStraightPath(&start.x, &end.x, polys, npolys, corners, nullptr,
                                              nullptr, &ncorners, kMaxCorners)) ||
      ncorners == 0)
    return path;
  for (int i = 0; i < ncorners; ++i)
    path.corners.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
  path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  return path;
}

// Returns `from` unchanged when it is not near the mesh or the move fails.
Vector3 NavMesh::MoveAlongSurface(const Vector3& from, const Vector3& to) const {
  const Vector3 near(settings_.agentRadius * 2 + 0.5f, settings_.agentHeight,
                     settings_.agentRadius * 2 + 0.5f);
  unsigned int ref = 0;
  Vector3 start;
  if (!Nearest(from, near, ref, start)) return from;
  dtQueryFilter filter;
  float result[3];
  dtPolyRef visited[16];
  int nvisited = 0;
  if (dtStatusFailed(query_->moveAlongSurface(ref, &start.x, &to.x, &filter, result, visited,
                                              &nvisited, 16)) ||
      nvisited == 0)
    return from;
  float h = result[1];
  // moveAlongSurface does not fit the height to the ground, so it is read from the last polygon
  // visited; if that fails, the height it gave stays.
  if (dtStatusSucceed(query_->getPolyHeight(visited[nvisited - 1], result, &h))) result[1] = h;
  return Vector3(result[0], result[1], result[2]);
}

}  // namespace tv
