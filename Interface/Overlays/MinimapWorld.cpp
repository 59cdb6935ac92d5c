// The minimap's questions of the world and the texture manager. Its own object, so a
// test's double can take its place at link time.
#include "Base/Status.h"
#include "Minimap.h"
#include "Services/Texture/Texture.h"
#include "World.h"

// Forwards the minimap's questions to CWorld and the texture manager and keeps no state of its
// own. The map object calls pass their arguments and results through unchanged, so their failures
// reach the caller as false. A texture goes through three calls: create, poll until ready,
// release.
int32_t MinimapEntityInMapObject(CMapEntity* entity) { return CWorld::IsEntityInMapObject(entity); }

bool MinimapEntityMapObjIds(CMapEntity* entity, int32_t* mapObjId, uint32_t* nameHash, int32_t* groupIndex) {
  return CWorld::GetEntityMapObjIds(entity, mapObjId, nameHash, groupIndex);
}

bool MinimapEntityMapObjMatrices(CMapEntity* entity, NQuorrel::C44Matrix* world, NQuorrel::C44Matrix* inverse) {
  return CWorld::GetEntityMapObjMatrices(entity, world, inverse);
}

bool MinimapEntityMapObjFileName(CMapEntity* entity, const char** name) {
  return CWorld::GetEntityMapObjFileName(entity, name);
}

bool MinimapEntityQuads(CMapEntity* entity, const NQuorrel::CAaBox& box, MAPOBJMINIMAPQUAD* quads, uint32_t capacity,
                        uint32_t* count) {
  return CWorld::GetEntityMinimapQuads(entity, box, quads, capacity, count);
}

// Each tile gets the same filter and anisotropy settings. The status is local and dropped, so the
// caller learns nothing of an error beyond the returned handle.
HTEXTURE MinimapTextureCreate(const char* name) {
  CGxTexFlags flags;
  flags.m_filter = 1;
  flags.m_maxAnisotropy = 1;
  CStatus status;
  return TextureCreate(name, flags, &status, 0);
}

void MinimapTextureRelease(HTEXTURE texture) { HandleRelease(texture); }

// MinimapCheckIndoorLoading calls this again on later updates until the handle yields a graphics
// texture.
bool MinimapTextureReady(HTEXTURE texture) { return TextureGetGxTex(texture, 0, nullptr) != nullptr; }
