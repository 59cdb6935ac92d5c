// The objects' world calls (ObjectWorld.h) for a test: a test that links this
// library in place of the world's calls installs a table of its own answers; a call
// whose entry is null (or made with no table installed) does nothing and answers
// "no", as the world does before its pools exist: no entity, no placement, no facets.
#pragma once

#include "ObjectWorld.h"

struct OBJECTWORLDDOUBLE {
  // The world's entity of an object, its removal, its placement and its frame step.
  void* (*worldCreateEntity)(uint64_t guid, void* user, HMODEL model, uint32_t flags);
  void (*worldRemoveObject)(void* entity);
  void (*worldSetObjectTransform)(void* entity, const NQuorrel::C44Matrix& matrix, const NQuorrel::CAaBox& bounds);
  void (*worldUpdateEntity)(void* entity);
  // The collision facets meeting a box (null: none and false).
  bool (*worldQueryFacets)(const NQuorrel::CAaBox& box, uint32_t flags, const NQuorrel::CFacet** facets,
                           const uint64_t** owners, uint32_t* count);
  // The selection circle: the blob, its textures and their render states.
  void (*shadowRenderBlob)(const NQuorrel::CAaBox& box, uint32_t color, float heightOffset);
  void* (*selectionRampCreate)(uint32_t width, uint32_t height);
  void (*selectionRampDestroy)(void* texture);
  HTEXTURE (*selectionCircleCreate)(const char* fileName);
  void (*selectionCircleRelease)(HTEXTURE texture);
  void (*selectionSetRenderStates)(HTEXTURE circle, void* ramp);
  // Game objects' and effects' world placements.
  void* (*worldAddObject)(const char* modelName, const NQuorrel::C3Vector& position, float facing,
                          const char* const* sequenceNames, uint32_t sequenceCount, uint64_t owner);
  void (*worldMoveObject)(void* object, const NQuorrel::C3Vector& position, float facing);
  bool (*worldIsObjectLoaded)(void* object);
  void (*worldSetObjectSequence)(void* object, uint32_t sequence);
  void (*worldHookTransportSequences)(void* object);
  bool (*worldIsPointInObject)(void* object, const NQuorrel::C3Vector& point);
  void (*worldReleaseObject)(void* object);
  // A unit's footprint decal and water ripple.
  void (*worldAddFootprint)(int32_t texture, const float size[2], const NQuorrel::C3Vector& position, float facing,
                            bool mirrored, int32_t terrainType, bool activePlayer);
  void (*worldAddRipple)(const NQuorrel::C3Vector& position, float direction, float size, float alpha, float fade,
                         float growth, float lifetime, bool directional, bool activePlayer);
};

// Installs a test's table (copied); null removes it.
void ObjectWorldDoubleInstall(const OBJECTWORLDDOUBLE* table);
// Installs a table whose entities come from objtest::TestEntity (which the world's
// own questions about an entity answer) and whose removals do nothing.
void ObjectWorldDoubleInstallEntities();
