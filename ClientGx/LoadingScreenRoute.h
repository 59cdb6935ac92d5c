// The loading screen's route map: when a transport crosses between continents the
// loading screen shows the world map with the two docks and a dotted route whose
// dots appear from the departure dock as loading progresses. This header holds the
// route data built once at game start (the legs of every taxi path), the world-map
// tile geometry and the crossing prepared for one leg. Main thread only.
#pragma once

#include <cstdint>
#include <iterator>
#include <unordered_map>

#include "BTPLArray.h"
#include "KelClientDB.h"
#include "Quorrel/C2Vector.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/CImVector.h"

// One vertex of the route geometry; the device reads the three attributes from one
// array with the vertex as stride.
struct DYNAMICELEMENTVERT {
  NQuorrel::C3Vector position;
  NQuorrel::C2Vector texCoord;
  NQuorrel::CImVector color;
};
static_assert(sizeof(DYNAMICELEMENTVERT) == 24, "three floats, two floats, one colour");

// One leg of a taxi path: the ids of its first and last stop nodes (0: none).
struct LOADINGSCREENTAXIPATHINFO {
  int32_t firstStopId;
  int32_t lastStopId;
};
static_assert(sizeof(LOADINGSCREENTAXIPATHINFO) == 8, "two 32-bit ids");

// The legs of one path, as indices into the legs array, in the order found.
struct PATHINFO {
  TSGrowableArray<int> legs;
};

// The legs of every taxi path. A leg is a run of a path's nodes on one map; it ends
// at a node flagged 1, at a change of map or where the next path begins. Its stops
// are the nodes flagged 2.
template <class TaxiPathNodeRec>
class CLoadingScreenShipInfo {
public:
  // Fills the arrays from the node table walked in table order; node rows of a
  // path id not below pathCount belong to no path.
  void Build(const KelClientDB<TaxiPathNodeRec>& nodes, uint32_t pathCount);
  // The stops of the path's leg; false (outputs untouched) when the path or leg is
  // out of range or either stop id is not above 0.
  bool GetLeg(uint32_t path, uint32_t leg, int32_t* firstStopId, int32_t* lastStopId) const;
  // The number of legs of the path (0 beyond the path count).
  uint32_t NumLegs(uint32_t path) const {
    const PATHINFO* info = Path(path);
    return info ? info->legs.Count() : 0;
  }

private:
  void Close(uint32_t path, int32_t* firstStopId, int32_t lastStopId);
  const PATHINFO* Path(uint32_t path) const {
    auto found = m_paths.find(path);
    return found == m_paths.end() ? nullptr : &found->second;
  }

  // Only the paths that have legs, by id below m_pathCount: a few paths at high ids
  // stay small.
  std::unordered_map<uint32_t, PATHINFO> m_paths;
  uint32_t m_pathCount = 0;
  TSGrowableArray<LOADINGSCREENTAXIPATHINFO> m_legs;
};

template <class TaxiPathNodeRec>
void CLoadingScreenShipInfo<TaxiPathNodeRec>::Close(uint32_t path, int32_t* firstStopId, int32_t lastStopId) {
  if (path < m_pathCount) {
    *m_legs.New() = {*firstStopId, lastStopId};
    *m_paths[path].legs.New() = int(m_legs.Count() - 1);
  }
  *firstStopId = 0;
}

template <class TaxiPathNodeRec>
void CLoadingScreenShipInfo<TaxiPathNodeRec>::Build(const KelClientDB<TaxiPathNodeRec>& nodes, uint32_t pathCount) {
  // As a resized array: a path still below the count keeps its legs.
  m_pathCount = pathCount;
  for (auto it = m_paths.begin(); it != m_paths.end();) it = it->first >= pathCount ? m_paths.erase(it) : std::next(it);
  const TaxiPathNodeRec* previous = nullptr;
  int32_t firstStop = 0;
  int32_t latestStop = 0;
  for (int32_t i = 0; i < nodes.GetNumRecords(); ++i) {
    const TaxiPathNodeRec* row = nodes.GetRecordByIndex(i);
    uint32_t path = uint32_t(row->m_pathID);
    if (previous && previous->m_pathID != row->m_pathID && firstStop > 0)
      Close(uint32_t(previous->m_pathID), &firstStop, latestStop);
    if (!previous || previous->m_pathID != row->m_pathID) firstStop = 0;
    const TaxiPathNodeRec* before = previous;
    previous = row;
    if (row->m_flags & 1) {
      Close(path, &firstStop, latestStop);
    } else if (before && before->m_pathID == row->m_pathID && before->m_mapID != row->m_mapID) {
      Close(path, &firstStop, latestStop);
    } else if (row->m_flags & 2) {
      latestStop = row->m_ID;
      if (firstStop == 0) firstStop = row->m_ID;
    }
  }
  // The leg still open after the last row is the final leg of the last path.
  if (previous && firstStop > 0) Close(uint32_t(previous->m_pathID), &firstStop, latestStop);
}

template <class TaxiPathNodeRec>
bool CLoadingScreenShipInfo<TaxiPathNodeRec>::GetLeg(uint32_t path, uint32_t leg, int32_t* firstStopId,
                                                     int32_t* lastStopId) const {
  const PATHINFO* legs = Path(path);
  if (!legs || leg >= legs->legs.Count()) return false;
  const LOADINGSCREENTAXIPATHINFO& info = m_legs[uint32_t(legs->legs[leg])];
  if (info.firstStopId <= 0 || info.lastStopId <= 0) return false;
  *firstStopId = info.firstStopId;
  *lastStopId = info.lastStopId;
  return true;
}

// One world-map tile: its quad (bottom-left, bottom-right, top-left, top-right).
struct LOADINGSCREENTILE {
  DYNAMICELEMENTVERT vertices[4];
};

// The twelve tiles of the 1002 x 668 world-map picture over the 0..1 area, in rows
// of four from the top left.
void LoadingScreenRouteComputeTiles(LOADINGSCREENTILE tiles[12]);

// The point of a map's world position on the world-map picture, as fractions 0..1
// (y upwards), from the map's WorldMapContinent row (the last one of the map).
// False, outputs untouched, when the map has no such row.
bool WorldMapWorldToContinentPicture(int32_t mapId, float worldX, float worldY, float* pictureX, float* pictureY);

// Builds the legs of every taxi path from the loaded TaxiPathNode and TaxiPath
// tables and the tile geometry (at game start, after the client tables).
void LoadingScreenRouteInitialize();
// The first leg of the path whose first stop lies on the map; -1 when none matches
// or a leg before it cannot be read.
int32_t LoadingScreenRouteFindLeg(uint32_t path, int32_t mapId);
// Builds the crossing from the leg's last stop to the next leg's first stop and
// loads its textures. False (everything released) when a row is missing, a stop
// cannot be projected, the route is not of a sensible length or a texture does not
// load; the loading screen then shows the map's picture.
bool LoadingScreenRoutePrepare(uint32_t path, uint32_t leg);
// Draws the map, the dots up to the loading screen's total progress and the two
// ships; false (nothing drawn) without a prepared route.
bool LoadingScreenRouteDraw();
// Releases the textures and the route vertices.
void LoadingScreenRouteRelease();
// The prepared route: ships at 0-3 and 4-7, then four vertices per dot.
const TSGrowableArray<DYNAMICELEMENTVERT>& LoadingScreenRouteVertices();
