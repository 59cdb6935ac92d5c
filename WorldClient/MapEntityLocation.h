// Where an entity stands, as the world's object interface and its per-frame pass ask it:
// the entity's own members need the world's queries (terrain segments, liquids, terrain
// shadow), which are above the placements. Main thread only.
#pragma once

class CMapEntity;

// Relinks the entity and recomputes its location bits, liquid and light targets.
void MapEntityUpdateLocation(CMapEntity* entity);
// Only the linking step: the chunk or map-object group under the entity.
void MapEntityRelink(CMapEntity* entity);
// One frame of the lighting fade over frameSec seconds; an entity linked nowhere
// looks for its place again.
void MapEntityUpdateLighting(CMapEntity* entity, float frameSec);
