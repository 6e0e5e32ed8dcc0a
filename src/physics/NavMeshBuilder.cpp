/*
 * Turns triangles of the static world into a Detour navigation mesh. Build runs its stages in a
 * fixed order: MakeConfig converts world sizes to cell counts, Voxelise fills the compact
 * heightfield, Polygonise makes polygon and detail meshes of it, and MakeDetourMesh packs those
 * into Detour's own data. The intermediate results live in one RecastParts, freed when Build
 * returns. A stage that fails ends the build with a null pointer.
 */
#include "physics/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"

namespace grombolt {
namespace {

// Recast's own objects, freed with their own functions.
struct RecastParts {
  rcHeightfield* solid = rcAllocHeightfield();
  rcCompactHeightfield* compact = rcAllocCompactHeightfield();
  rcContourSet* contours = rcAllocContourSet();
  rcPolyMesh* polygons = rcAllocPolyMesh();
  rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
  RecastParts() = default;
  // A copy would free the same Recast objects a second time.
  RecastParts(const RecastParts&) = delete;
  RecastParts& operator=(const RecastParts&) = delete;
  ~RecastParts() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(compact);
    rcFreeContourSet(contours);
    rcFreePolyMesh(polygons);
    rcFreePolyMeshDetail(detail);
  }
};

rcConfig MakeConfig(const NavGeometry& geometry, const NavMeshSettings& s) {
  rcConfig config{};
  config.cs = s.cellSize;
  config.ch = s.cellHeight;
  config.walkableSlopeAngle = s.maxSlope;
  // Headroom and radius round up and climb rounds down, so rounding errs towards less walkable
  // ground. With the default settings, 2 / 0.1 gives 20 cells of headroom, 0.4 / 0.1 gives 4 cells
  // of climb, and 0.5 / 0.2 = 2.5 becomes 3 cells of radius.
  config.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  config.walkableClimb = static_cast<int>(std::floor(s.maxClimb / s.cellHeight));
  config.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  // A world length of 12 expressed in cells, 60 of them at a cell size of 0.2.
  config.maxEdgeLen = static_cast<int>(12 / s.cellSize);
  config.maxSimplificationError = 1.3f;
  // Region areas count cells, so their world size follows the cell size: 64 cells of 0.2 by 0.2
  // cover 2.56 square units.
  config.minRegionArea = 8 * 8;
  config.mergeRegionArea = 20 * 20;
  config.maxVertsPerPoly = 6;
  config.detailSampleDist = s.cellSize * 6;
  config.detailSampleMaxError = s.cellHeight;
  // The grid size is derived from the bounds, so they come first. rcCalcBounds reads the first
  // vertex unconditionally, which is why Build turns away empty geometry before this.
  rcCalcBounds(geometry.vertices.data(), static_cast<int>(geometry.vertices.size() / 3), config.bmin, config.bmax);
  rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
  return config;
}

bool Voxelise(rcContext& context, const NavGeometry& geometry, const rcConfig& config, RecastParts& parts) {
  int vertexCount = static_cast<int>(geometry.vertices.size() / 3);
  int triangleCount = static_cast<int>(geometry.triangles.size() / 3);
  if (!rcCreateHeightfield(&context, *parts.solid, config.width, config.height, config.bmin, config.bmax, config.cs,
                           config.ch)) {
    return false;
  }
  // Triangles start with area 0, not walkable, and only those facing up within the slope limit are
  // marked. The others are still rasterised, so walls and steep faces block the way.
  std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), 0);
  rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, geometry.vertices.data(), vertexCount,
                          geometry.triangles.data(), triangleCount, areas.data());
  if (!rcRasterizeTriangles(&context, geometry.vertices.data(), vertexCount, geometry.triangles.data(), areas.data(),
                            triangleCount, *parts.solid, config.walkableClimb)) {
    return false;
  }
  // This filter can make spans walkable, so it runs before the two that only take that mark away
  // and thus have the last word.
  rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *parts.solid);
  rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *parts.solid);
  rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *parts.solid);
  // Erosion pulls the walkable area back by the agent's radius, so an agent's centre can follow
  // the mesh edge without its body entering the wall.
  return rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *parts.solid, *parts.compact) &&
         rcErodeWalkableArea(&context, config.walkableRadius, *parts.compact);
}

bool Polygonise(rcContext& context, const rcConfig& config, RecastParts& parts) {
  // Each step reads what the one before it produced, and the detail mesh needs the compact
  // heightfield as well for its heights. The 0 is the border size: the whole scene is a single
  // tile with no neighbours to overlap.
  if (!rcBuildDistanceField(&context, *parts.compact) ||
      !rcBuildRegions(&context, *parts.compact, 0, config.minRegionArea, config.mergeRegionArea) ||
      !rcBuildContours(&context, *parts.compact, config.maxSimplificationError, config.maxEdgeLen, *parts.contours) ||
      !rcBuildPolyMesh(&context, *parts.contours, config.maxVertsPerPoly, *parts.polygons) ||
      !rcBuildPolyMeshDetail(&context, *parts.polygons, *parts.compact, config.detailSampleDist,
                             config.detailSampleMaxError, *parts.detail)) {
    return false;
  }
  // Detour's default query filter walks polygons with any flag set.
  for (int i = 0; i < parts.polygons->npolys; ++i) {
    if (parts.polygons->areas[i] == RC_WALKABLE_AREA) parts.polygons->flags[i] = 1;
  }
  // The steps above can all succeed and leave no polygon, for example when every surface is too
  // steep; that counts as failure too.
  return parts.polygons->npolys > 0;
}

NavMeshPointer MakeDetourMesh(const rcConfig& config, const NavMeshSettings& s, const RecastParts& parts) {
  dtNavMeshCreateParams params{};
  const rcPolyMesh& p = *parts.polygons;
  const rcPolyMeshDetail& d = *parts.detail;
  params.verts = p.verts;
  params.vertCount = p.nverts;
  params.polys = p.polys;
  params.polyAreas = p.areas;
  params.polyFlags = p.flags;
  params.polyCount = p.npolys;
  params.nvp = p.nvp;
  params.detailMeshes = d.meshes;
  params.detailVerts = d.verts;
  params.detailVertsCount = d.nverts;
  params.detailTris = d.tris;
  params.detailTriCount = d.ntris;
  // Detour takes these three in world units, unlike the cell counts in the config.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.maxClimb;
  std::copy(p.bmin, p.bmin + 3, params.bmin);
  std::copy(p.bmax, p.bmax + 3, params.bmax);
  params.cs = config.cs;
  params.ch = config.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) return nullptr;
  NavMeshPointer mesh(dtAllocNavMesh());
  // With DT_TILE_FREE_DATA the mesh owns the data block once init succeeds; before that it belongs
  // to this function, which frees it on failure.
  if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return nullptr;
  }
  return mesh;
}

}  // namespace

// The mesh comes from Detour's allocator, so plain delete would not match it.
void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

void NavGeometry::AddBox(Vector3 centre, Vector3 half, Vector3 right, Vector3 up, Vector3 forward) {
  Vector3 axes[3] = {right * half.x, up * half.y, forward * half.z};
  // Indexes of this box start after the vertices already stored, which lets many boxes share one
  // array.
  int base = static_cast<int>(vertices.size() / 3);
  for (int corner = 0; corner < 8; ++corner) {
    // The bits of the corner number choose the side: bit 0 along right, bit 1 along up, bit 2
    // along forward. Corner 5 (binary 101) lies at +right, -up, +forward.
    Vector3 v = centre + axes[0] * (corner & 1 ? 1.0f : -1.0f) + axes[1] * (corner & 2 ? 1.0f : -1.0f) +
                axes[2] * (corner & 4 ? 1.0f : -1.0f);
    vertices.insert(vertices.end(), {v.x, v.y, v.z});
  }
  // Each face as two triangles; the winding is fixed below against the face's outward direction.
  static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  // Axis and sign of each face in kFaces: {1, 1} is the up side, whose corners 2, 3, 7 and 6 all
  // have bit 1 set.
  static constexpr int kOutward[6][2] = {{0, -1}, {0, 1}, {1, -1}, {1, 1}, {2, -1}, {2, 1}};
  auto vertex = [&](int i) {
    std::size_t at = static_cast<std::size_t>(base + i) * 3;
    return Vector3{vertices[at], vertices[at + 1], vertices[at + 2]};
  };
  for (int f = 0; f < 6; ++f) {
    Vector3 outward = axes[kOutward[f][0]] * static_cast<float>(kOutward[f][1]);
    for (int t = 0; t < 2; ++t) {
      // Both triangles fan out from the face's first corner: {0, 2, 6, 4} gives 0, 2, 6 and 0, 6,
      // 4.
      int a = kFaces[f][0], b = kFaces[f][1 + t], c = kFaces[f][2 + t];
      Vector3 normal = Vector3::Cross(vertex(b) - vertex(a), vertex(c) - vertex(a));
      // Mirrored axes or a negative extent reverse the cross product. Swapping two corners turns
      // the normal outwards again; Recast would not count a floor facing down as walkable.
      if (Vector3::Dot(normal, outward) < 0) std::swap(b, c);
      triangles.insert(triangles.end(), {base + a, base + b, base + c});
    }
  }
}

NavMeshPointer NavMeshBuilder::Build(const NavGeometry& geometry, const NavMeshSettings& settings) {
  if (geometry.triangles.empty()) {
    Log::Warning("No navigation mesh: the scene has no static colliders to walk on");
    return nullptr;
  }
  // False switches off Recast's own logging and timers, so a failure shows only in the return
  // values.
  rcContext context(false);
  rcConfig config = MakeConfig(geometry, settings);
  RecastParts parts;
  if (!Voxelise(context, geometry, config, parts) || !Polygonise(context, config, parts)) {
    Log::Warning("No navigation mesh: nothing in the scene is walkable for the agents");
    return nullptr;
  }
  NavMeshPointer mesh = MakeDetourMesh(config, settings, parts);
  if (!mesh) Log::Error("The navigation mesh could not be made from " + std::to_string(parts.polygons->npolys) + " polygons");
  return mesh;
}

}  // namespace grombolt
