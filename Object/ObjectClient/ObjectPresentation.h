// What the client objects need of the world, as one table of functions: the world's
// own (ObjectPresentationWorld.cpp, over CWorld, the shadow blob and the device)
// unless a test installs recorders; the models come from the objects' model calls
// (ObjectModel.h). The program installs nothing here. A test's entries may be
// null, and before the world's pools exist the world's make nothing: no object gets
// a world entity or a selection circle, so objects are mirrored and
// moved but not drawn. Main thread only.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/CAaBox.h"
#include "Quorrel/CFacet.h"

struct OBJECTPRESENTATIONHOOKS {
  // The world's entity of an object (flags 0x1 game object, 0x2 dynamic object or
  // game object), its removal and its placement.
  void* (*worldCreateEntity)(uint64_t guid, void* user, HMODEL model, uint32_t flags);
  void (*worldRemoveObject)(void* entity);
  void (*worldSetObjectTransform)(void* entity, const NQuorrel::C44Matrix& matrix, const NQuorrel::CAaBox& bounds);
  // The entity's per-frame step: its lighting fades toward its place's.
  void (*worldUpdateEntity)(void* entity);
  // The collision facets meeting a box (valid until the next call; owners 0 for static
  // geometry), false when part of the region could not be examined.
  bool (*worldQueryFacets)(const NQuorrel::CAaBox& box, uint32_t flags, const NQuorrel::CFacet** facets,
                           const uint64_t** owners, uint32_t* count);

  // Drawing in the world view: a blob shadow in a colour on the ground facets of a
  // box (the selection circle, drawn facing the camera with the selection render
  // states).
  void (*shadowRenderBlob)(const NQuorrel::CAaBox& box, uint32_t color, float size);
  // The highlight colour (ARGB) for highlighted models, the day/night's direct
  // light; null: they keep their own colour.
  uint32_t (*highlightColor)();
  // The selection circle's textures: a device texture whose pixels
  // ObjectSelectionRampFill gives, the texture of a file, their release, and the
  // render states drawing a circle with both.
  void* (*selectionRampCreate)(uint32_t width, uint32_t height);
  void (*selectionRampDestroy)(void* texture);
  HTEXTURE (*selectionCircleCreate)(const char* fileName);
  void (*selectionCircleRelease)(HTEXTURE texture);
  void (*selectionSetRenderStates)(HTEXTURE circle, void* ramp);

  // A game object's or a world-placed effect's world object (a map-object or doodad
  // placement) of a model file at a position and facing, with its sequences' names
  // and its owner (null when none is made). Transports: it moved to a position and
  // facing, whether all of it is loaded, which sequence it plays, the ship
  // sequences' follow-up installed on its models (TransportNextSequence), whether it
  // holds a point of its own coordinates. Its release.
  void* (*worldAddObject)(const char* modelName, const NQuorrel::C3Vector& position, float facing,
                          const char* const* sequenceNames, uint32_t sequenceCount, uint64_t owner);
  void (*worldMoveObject)(void* object, const NQuorrel::C3Vector& position, float facing);
  bool (*worldIsObjectLoaded)(void* object);
  void (*worldSetObjectSequence)(void* object, uint32_t sequence);
  void (*worldHookTransportSequences)(void* object);
  bool (*worldIsPointInObject)(void* object, const NQuorrel::C3Vector& point);
  void (*worldReleaseObject)(void* object);
};
// Installs a test's table (copied); null restores the world's table.
void ObjectPresentationSetHooks(const OBJECTPRESENTATIONHOOKS* hooks);
// The world's table: the world's entities, placements and queries and the
// selection circle's drawing; the highlight colour stays null.
const OBJECTPRESENTATIONHOOKS& ObjectPresentationWorld();

// The values of the configuration variables ObjectSelectionCircle (default 1) and
// DebugTargetPath (default 0), which the shell owns; read by each frame step.
void ObjectSelectionSetOptions(int32_t selectionCircle, int32_t debugTargetPath);
const OBJECTPRESENTATIONHOOKS& ObjectPresentationHooks();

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
