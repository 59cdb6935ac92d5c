// What the client objects' presentation shares beyond their models (ObjectModel.h)
// and the world's calls (ObjectWorld.h): the selection options, the per-frame
// transforms and the world's answers about an entity. Main thread only.
#pragma once

#include <cstdint>

// The values of the configuration variables ObjectSelectionCircle (default 1) and
// DebugTargetPath (default 0), which the shell owns; read by each frame step.
void ObjectSelectionSetOptions(int32_t selectionCircle, int32_t debugTargetPath);

// Every visible object of the current manager passes its transform to its entity.
void ObjectsUpdateWorldTransforms();

// The world's own answers about an object's world entity, which its last move left
// there: the liquid it stands in (type and surface level) and the ground type under
// it. False for none, and for no entity.
bool ObjectEntityLiquid(void* entity, int32_t* liquidType, float* level);
bool ObjectEntityGroundType(void* entity, int32_t* groundType);
// Whether the entity stands outside every building, or in a building's group whose
// flags have 0x8000 (false in any other group: where mounts are refused);
// true for no entity.
bool ObjectEntityOutsideFlaggedGroup(void* entity);
