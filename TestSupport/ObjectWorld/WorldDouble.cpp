// The objects' world calls forwarded to the test's table.
#include "WorldDouble.h"

#include "ObjectTestUtil.h"

namespace {

// Zero-initialized, so until the first install each entry is null and the forwarders below give
// their empty answers. The table is shared by the whole process and carries over from one test to
// the next until another install replaces it.
OBJECTWORLDDOUBLE s_table = {};

}  // namespace

// The assignment replaces the whole table instead of merging into it: an entry left null in the
// new table switches off the one set before. The struct is copied, so the caller's table may be a
// local.
void ObjectWorldDoubleInstall(const OBJECTWORLDDOUBLE* table) { s_table = table ? *table : OBJECTWORLDDOUBLE{}; }

void ObjectWorldDoubleInstallEntities() {
  OBJECTWORLDDOUBLE table = {};
  // The entry is a plain function pointer, so the lambda can capture nothing. It ignores its
  // arguments: creations for two different guids both just ask TestEntity.
  table.worldCreateEntity = [](uint64_t, void*, HMODEL, uint32_t) -> void* { return objtest::TestEntity(); };
  table.worldRemoveObject = [](void*) {};
  // Only creation and removal are filled in, so calling this after a fuller install drops that
  // table's other entries.
  ObjectWorldDoubleInstall(&table);
}

void* ObjectWorldCreateEntity(uint64_t guid, void* user, HMODEL model, uint32_t flags) {
  return s_table.worldCreateEntity ? s_table.worldCreateEntity(guid, user, model, flags) : nullptr;
}

void ObjectWorldRemoveEntity(void* entity) {
  if (s_table.worldRemoveObject) s_table.worldRemoveObject(entity);
}

void ObjectWorldSetEntityTransform(void* entity, const NQuorrel::C44Matrix& matrix, const NQuorrel::CAaBox& bounds) {
  if (s_table.worldSetObjectTransform) s_table.worldSetObjectTransform(entity, matrix, bounds);
}

void ObjectWorldUpdateEntity(void* entity) {
  if (s_table.worldUpdateEntity) s_table.worldUpdateEntity(entity);
}

// An installed function must fill all three outputs itself. They are cleared only on the path
// without one, so a caller looping over count finds nothing even if it ignores the result.
bool ObjectWorldQueryFacets(const NQuorrel::CAaBox& box, uint32_t flags, const NQuorrel::CFacet** facets,
                            const uint64_t** owners, uint32_t* count) {
  if (s_table.worldQueryFacets) return s_table.worldQueryFacets(box, flags, facets, owners, count);
  *facets = nullptr;
  *owners = nullptr;
  *count = 0;
  return false;
}

void ObjectWorldRenderBlob(const NQuorrel::CAaBox& box, uint32_t color, float heightOffset) {
  if (s_table.shadowRenderBlob) s_table.shadowRenderBlob(box, color, heightOffset);
}

void* ObjectWorldRampCreate(uint32_t width, uint32_t height) {
  return s_table.selectionRampCreate ? s_table.selectionRampCreate(width, height) : nullptr;
}

// Creation and destruction are separate entries: with selectionRampCreate set and this one null,
// the texture is dropped here and its release stays with the test.
void ObjectWorldRampDestroy(void* texture) {
  if (s_table.selectionRampDestroy) s_table.selectionRampDestroy(texture);
}

HTEXTURE ObjectWorldCircleCreate(const char* fileName) {
  return s_table.selectionCircleCreate ? s_table.selectionCircleCreate(fileName) : nullptr;
}

void ObjectWorldCircleRelease(HTEXTURE texture) {
  if (s_table.selectionCircleRelease) s_table.selectionCircleRelease(texture);
}

void ObjectWorldSetCircleStates(HTEXTURE circle, void* ramp) {
  if (s_table.selectionSetRenderStates) s_table.selectionSetRenderStates(circle, ramp);
}

void* ObjectWorldAddObject(const char* modelName, const NQuorrel::C3Vector& position, float facing,
                           const char* const* sequenceNames, uint32_t sequenceCount, uint64_t owner) {
  return s_table.worldAddObject
             ? s_table.worldAddObject(modelName, position, facing, sequenceNames, sequenceCount, owner)
             : nullptr;
}

void ObjectWorldMoveObject(void* object, const NQuorrel::C3Vector& position, float facing) {
  if (s_table.worldMoveObject) s_table.worldMoveObject(object, position, facing);
}

// The null check short-circuits, so without this entry even an object handed out by worldAddObject
// is reported as not loaded.
bool ObjectWorldIsObjectLoaded(void* object) {
  return s_table.worldIsObjectLoaded && s_table.worldIsObjectLoaded(object);
}

void ObjectWorldSetObjectSequence(void* object, uint32_t sequence) {
  if (s_table.worldSetObjectSequence) s_table.worldSetObjectSequence(object, sequence);
}

void ObjectWorldHookTransportSequences(void* object) {
  if (s_table.worldHookTransportSequences) s_table.worldHookTransportSequences(object);
}

bool ObjectWorldIsPointInObject(void* object, const NQuorrel::C3Vector& point) {
  return s_table.worldIsPointInObject && s_table.worldIsPointInObject(object, point);
}

void ObjectWorldReleaseObject(void* object) {
  if (s_table.worldReleaseObject) s_table.worldReleaseObject(object);
}

// size is a pointer to the caller's two floats, so a function that records footprints for later
// should copy both values.
void ObjectWorldAddFootprint(int32_t texture, const float size[2], const NQuorrel::C3Vector& position, float facing,
                             bool mirrored, int32_t terrainType, bool activePlayer) {
  if (s_table.worldAddFootprint)
    s_table.worldAddFootprint(texture, size, position, facing, mirrored, terrainType, activePlayer);
}

void ObjectWorldAddRipple(const NQuorrel::C3Vector& position, float direction, float size, float alpha, float fade,
                          float growth, float lifetime, bool directional, bool activePlayer) {
  if (s_table.worldAddRipple)
    s_table.worldAddRipple(position, direction, size, alpha, fade, growth, lifetime, directional, activePlayer);
}
