// The world facade: the shell initialises and destroys the world and makes it load
// and unload a map; the world view hands it the frame time, the camera and the
// player every frame and calls its update and render entries; the video options
// set its distances and switches. All members are statics (no instance exists).
//
// Threads: main thread only.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "Base/Base.h"
#include "MapGrid.h"
#include "Model/Anim/AnimData.h"
#include "Quorrel/C2Vector.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/C4Plane.h"
#include "Quorrel/CAaBox.h"
#include "Quorrel/CFacet.h"
#include "Quorrel/CImVector.h"
#include "WorldQueries.h"
#include "WorldState.h"

class CMapBaseObj;
class CMapDoodadDef;
class CMapEntity;
struct CWorldFacetResult;
struct CWorldQueryHull;
struct CMapSegment;
namespace NQuorrel {
class C44Matrix;
}

class CWorld : public CWorldState, public CWorldQueries {
public:
  static void Initialize();
  static void Destroy();
  // Loads the map around position before it returns; false (with a line in
  // "Logs\World.log") when the map cannot be loaded.
  static bool LoadMap(const char* mapName, const NQuorrel::C3Vector* position, int32_t mapId);
  static void UnloadMap();
  static void SetLoadProgressCallback(void (*callback)(float fraction, void* user), void* user);
  // Reloads everything around position at once (teleports within the map).
  static void PreloadMapAt(const NQuorrel::C3Vector* position);

  // Per frame, in this order.
  static void SetPlayerEntity(CMapEntity* entity);
  static void SetFrameTime(float elapsedSec, uint32_t nowMs);
  // viewerPos is the followed object's place: the chunk rectangles follow it.
  static void Update(const NQuorrel::C3Vector* cameraPos, const NQuorrel::C3Vector* cameraTarget,
                     const NQuorrel::C3Vector* viewerPos);
  static void ApplyFog();
  static void Render();

  // The day/night light; with now set, at once at position (if any).
  static void UpdateDayNight(int32_t now, const NQuorrel::C3Vector* position);
  static int32_t HasGlobalMapObject();
  // The mean frame rate of the last 30 frames (100 while that mean is below 0.01 s).
  static float GetFramerate();

  // The video options' setters.
  static void SetNearClip(float v) { s_nearClip = v; }
  static void SetHorizonFarClip(float v) { s_horizonFarClip = v; }
  static void SetTexLodBias(float v) { s_texLodBias = v; }
  static void SetShadowColor(const NQuorrel::CImVector* color) { s_shadowColor = *color; }
  static void SetAnisotropy(int32_t v);
  static void SetFarClip(float v);
  // 50..250 (else false, the old value kept).
  static int32_t SetLodDistance(float v);
  // 80..777 (else false, the old value kept).
  static int32_t SetTextureLodDistance(float v);

  // The world's queries are CWorldQueries' (WorldQueries.h). The building fog at the
  // entity, or at the camera (the scene's) for null; false when the active
  // player's flags turn it off or there is none.
  static bool QueryMapObjFog(CMapEntity* entity, struct MOFOGSETTING fogs[2], float* factor);
  // The active player's flag byte for the fog query (null: no flags).
  static void SetPlayerFlagsCallback(uint32_t (*callback)());
  // A unit's step and the frame's footprints, forwarded to the map's footprints.
  static void AddFootprint(uint32_t textureIndex, const NQuorrel::C2Vector& size, const NQuorrel::C3Vector& position,
                           float facing, int32_t mirror, int32_t terrainTypeId, int32_t ownPlayer);
  static void RenderFootprints();

  // Whether the map's pools exist (from CMap::Initialize to CMap::Destroy): until then
  // the world takes no entity and answers no query.
  static bool HasPools();
  // Game objects' entities. An entity is placed nowhere until its first transform;
  // the object code moves it, fades its lighting every frame and removes it.
  // flags: bit 0 takes part in the world's queries, bit 1 not lit by the map's lights.
  static CMapEntity* AddEntity(uint32_t guidLow, uint32_t guidHigh, void* user, HMODEL model, uint32_t flags);
  // Unlinks an entity from everything and frees it (doodad placements made for game
  // objects are purged instead); any other kind is fatal.
  static void RemoveObject(CMapBaseObj* obj);
  // Places an entity or a doodad placement: position from the fourth row, scale from
  // the first row's length (below 2.3841858e-7 or NaN taken as 1), the rotation, the
  // bounds of localBox (when it is not empty); an entity that moved relinks.
  static void SetObjectTransform(CMapBaseObj* obj, const NQuorrel::C44Matrix* transform,
                                 const NQuorrel::CAaBox* localBox);
  // The entity's frame: lighting fade, relink while linked nowhere.
  static void UpdateEntity(CMapEntity* entity);
  // Bit 0 of the entity's location: inside an interior map-object group.
  static int32_t IsEntityInMapObject(CMapEntity* entity);
  // 1 outside map objects; inside one, group flag 0x8000; 0 when the group is not found.
  static int32_t IsEntityOutsideFlaggedGroup(CMapEntity* entity);
  // Where an entity stands inside a map object (CMapEntity's answers); each is false,
  // with nothing written, when it stands in none.
  static bool GetEntityMapObjAreaName(CMapEntity* entity, const char** name);
  static bool GetEntityGroupName(CMapEntity* entity, const char** name, int32_t* groupIndex);
  static bool GetEntityMapObjFileName(CMapEntity* entity, const char** name);
  static bool GetEntityMinimapQuads(CMapEntity* entity, const NQuorrel::CAaBox& box, struct MAPOBJMINIMAPQUAD* quads,
                                    uint32_t capacity, uint32_t* count);
  static bool GetEntityMapObjIds(CMapEntity* entity, int32_t* mapObjId, uint32_t* nameHash, int32_t* groupIndex);
  // Object to world, then world to object (either may be null).
  static bool GetEntityMapObjMatrices(CMapEntity* entity, NQuorrel::C44Matrix* world, NQuorrel::C44Matrix* inverse);
  static bool GetEntityMapObjAreaRecords(CMapEntity* entity, const struct WMOAreaTableRec** groupRecord,
                                         const struct WMOAreaTableRec** mapObjRecord);

  // Game objects' placements by model name: a map-object placement when the name
  // contains ".wmo" (case matters), else a doodad placement; the caller holds one
  // reference until ReleaseObject. placeNow places it at once.
  static CMapBaseObj* AddObject(const char* name, const NQuorrel::C3Vector* position, float facing, int32_t userA,
                                int32_t userB, int32_t createArg, int32_t placeNow, uint32_t ownerLow,
                                uint32_t ownerHigh);
  // All groups of a map-object placement; a doodad's model and its attachments (no model: true).
  static bool IsObjectLoaded(CMapBaseObj* obj);
  static void MoveObject(CMapBaseObj* obj, const NQuorrel::C3Vector* position, float facing, int32_t setPosition);
  static void SetObjectSequence(CMapBaseObj* obj, int32_t sequence, int32_t arg);
  // A null user gives each model itself as its user value.
  static void SetObjectSequenceDoneCallback(CMapBaseObj* obj, ANIMDONECALLBACK callback, void* user);
  // point in the object's own coordinates: a map object's convex volume, a loaded
  // doodad model's collision box (faces included).
  static bool IsPointInObject(CMapBaseObj* obj, const NQuorrel::C3Vector* point);
  // The model's or the map object's own box.
  static void GetObjectBounds(CMapBaseObj* obj, NQuorrel::CAaBox* box);
  static void SetObjectQueryable(CMapBaseObj* obj, int32_t queryable);
  // Drops every link and the caller's reference; true when that destroyed the placement.
  static bool ReleaseObject(CMapBaseObj* obj);
  // A scripted doodad placed by its world transform (the first word is not read).
  // flags: bit 0 takes part in queries, bit 1 not lit by the map's lights, bit 2 the
  // location byte's top bit.
  static CMapDoodadDef* AddDoodad(uint32_t unused, HMODEL model, const NQuorrel::C44Matrix* transform, uint32_t flags);
  static HMODEL GetDoodadModel(CMapDoodadDef* doodad);
  // What the scene calls to draw the doodad in its place.
  static void SetDoodadCallback(CMapDoodadDef* doodad, void (*callback)(void* user, const NQuorrel::C44Matrix& world),
                                void* user);

  // The chunk and prepare rectangles around p (fault-tolerant: a viewer off the map
  // gives an empty chunk rectangle and one log line).
  static void SetChunkRectFromCamera(const NQuorrel::C3Vector* p);

  // Ripples (Ripple*.cpp).
  // Starts a ripple (AddWaterRipple, Ripple.h); a life below 0 or not a number starts none.
  static void AddRipple(const NQuorrel::C3Vector& position, float facing, float startRadius, float life, float strength,
                        float growth, float unused, int32_t kind, int32_t player);
};

// The 15 world console commands (registered by CWorld::Initialize).
void WorldRegisterCommands();
void WorldUnregisterCommands();
// "enumTextures" log names: letters, digits, '_' and '-' only, not empty.
bool WorldIsPlainLogName(const char* name);

// The ground under a segment for animation and particles: 1 with the height where
// the segment meets the ground, else 0. Callers query from WORLD_GROUND_SPAN above
// a point to as far below it.
#define WORLD_GROUND_SPAN 20.0f
int32_t WorldGroundHeight(const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end, float* height);
