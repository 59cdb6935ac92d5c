// What the placement files share, in this library and in the world's creation and
// release of placements above it.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"

class CMapBaseObj;
class CMapDoodadDef;

// The key tables: entering a placement under its key, and leaving (from its
// destructor; a placement never entered is ignored).
void MapPlaceEnterKey(CMapBaseObj* placement, uint32_t uniqueId, uint32_t keyWord);
void MapPlaceForgetKey(CMapBaseObj* placement);
// Frees the tables' entries and buckets (every placement gone).
void MapPlaceClearKeys();
// Sphere, bounds and collision box of a doodad placement from its model through its
// world matrix.
void MapPlaceDoodadBoundsFromModel(CMapDoodadDef* def);

// A tile or world-table position in world space (origin null: the map's corner).
NQuorrel::C3Vector MapPlaceFromFileSpace(const NQuorrel::C3Vector& p, const NQuorrel::C3Vector* origin);
// A record's transform: translated, rotated by its three angles (degrees).
NQuorrel::C44Matrix MapPlaceRecordTransform(const NQuorrel::C3Vector& position, const NQuorrel::C3Vector& degrees);
// Translated, then rotated about Z by facing (radians).
NQuorrel::C44Matrix MapPlaceFacingTransform(const NQuorrel::C3Vector& position, float facing);
