// The units' overlays over the world overlays and the interface: floating name
// records, global strings, game errors with arguments, weapon trails and
// the bowstrings' geometry through the device.
#include "ClientUnitOverlays.h"

#include "Base/Handle.h"
#include "GameErrors.h"
#include "GameUIModules.h"
#include "Gx/GxApi/GxApi.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "PlayerFarSight.h"
#include "PlayerName.h"
#include "UnitBowstrings.h"
#include "UnitOverlayHooks.h"
#include "WeaponTrails.h"

namespace {

// Records cross the overlay interface as plain void pointers; this turns one back into its handle
// type. Only a pointer that came from ClientWorldNameRecordCreate may be passed.
HPLAYERNAME Record(void* record) { return static_cast<HPLAYERNAME>(record); }

// Bowstrings are drawn relative to the camera, depth-tested and written.
void PushBowstringStates(const NQuorrel::C3Vector& camera) {
  // Moves the world by the negated camera position: with the camera at (100, 50, 10), a vertex at
  // (101, 50, 10) is drawn at (1, 0, 0). The vertices must therefore be in world coordinates.
  NQuorrel::C44Matrix world;
  world.Translate(NQuorrel::C3Vector(-camera.x, -camera.y, -camera.z));
  GxXformPushSet(GxXform_World, world);
  // States set after this push last until PopBowstringStates, so a caller may add its own, as the
  // quads do with culling and blending.
  GxRsPush();
  GxRsSet(GxRs_DepthTest, 1);
  GxRsSet(GxRs_DepthWrite, 1);
}

// Must be called once for each PushBowstringStates, or the transform and render states leak into
// later drawing.
void PopBowstringStates() {
  GxRsPop();
  GxXformPop(GxXform_World);
}

}  // namespace

void ClientWorldDrawBowstringLines(const NQuorrel::C3Vector* vertices, uint32_t vertexCount, const uint16_t* indices,
                                   uint32_t indexCount, const NQuorrel::C3Vector& camera) {
  static const NQuorrel::CImVector kWhite(255, 255, 255, 255);
  PushBowstringStates(camera);
  // The colour's stride is 0, so every vertex reads the same white value and no colour array is
  // needed.
  GxPrimLockVertexPtrs(vertexCount, vertices, sizeof(NQuorrel::C3Vector), nullptr, 0, &kWhite, 0, nullptr, 0, nullptr,
                       0, nullptr, 0);
  // The count is of indices, not lines: 6 indices draw 3 lines.
  GxPrimDrawElements(GxPrim_Lines, indexCount, indices);
  GxPrimUnlockVertexPtrs();
  PopBowstringStates();
}

void ClientWorldDrawBowstringQuads(const void* vertices, uint32_t vertexCount, const uint16_t* indices,
                                   uint32_t indexCount, const NQuorrel::C3Vector& camera) {
  const auto* v = static_cast<const BOWSTRINGVERTEX*>(vertices);
  PushBowstringStates(camera);
  // Without culling a quad is visible from both sides, whichever way its corners wind.
  GxRsSet(GxRs_Culling, 0);
  GxRsSet(GxRs_BlendingMode, int32_t(GxBlend_Alpha));
  // Position and colour are interleaved in one array, so both pointers start in the first vertex
  // and step by the size of a whole BOWSTRINGVERTEX.
  GxPrimLockVertexPtrs(vertexCount, &v->position, sizeof(BOWSTRINGVERTEX), nullptr, 0,
                       reinterpret_cast<const NQuorrel::CImVector*>(&v->color), sizeof(BOWSTRINGVERTEX), nullptr, 0,
                       nullptr, 0, nullptr, 0);
  GxPrimDrawElements(GxPrim_Triangles, indexCount, indices);
  GxPrimUnlockVertexPtrs();
  PopBowstringStates();
}

namespace {

// The window of an NPC a unit's flags answer for: its object and its close are the
// window module's.
const GAMEUIMODULEHOOKS& WindowModule(UNITNPCWINDOW window) {
  switch (window) {
    case UNITNPCWINDOW_GOSSIP: return GameUIModule(GAMEUIMODULE_GOSSIP);
    case UNITNPCWINDOW_QUEST: return GameUIModule(GAMEUIMODULE_QUESTS);
    case UNITNPCWINDOW_TAXI: return GameUIModule(GAMEUIMODULE_TAXI_MAP);
    case UNITNPCWINDOW_TRAINER: return GameUIModule(GAMEUIMODULE_CLASS_TRAINER);
    case UNITNPCWINDOW_BANK: return GameUIModule(GAMEUIMODULE_BANK);
  }
  // Reached only by a value outside the five cases above. The callers test the hook they need for
  // null before using it.
  return GameUIModule(GAMEUIMODULE_COUNT);
}

}  // namespace

void* ClientWorldNameRecordCreate(CGUnit_C* unit) { return static_cast<void*>(PlayerNameCreate(unit)); }

void ClientWorldNameRecordRelease(void* record) { HandleRelease(Record(record)); }

void ClientWorldNameRecordSetTextDirty(void* record) { PlayerNameSetTextDirty(Record(record)); }

void ClientWorldNameRecordAddWorldText(void* record, uint32_t type, const char* text,
                                       const NQuorrel::CImVector* color) {
  PlayerNameAddWorldText(Record(record), type, text, color);
}

uint64_t ClientWorldNpcWindowUnit(UNITNPCWINDOW window) {
  const GAMEUIMODULEHOOKS& module = WindowModule(window);
  return module.npcGuid ? module.npcGuid() : uint64_t(0);
}

void ClientWorldNpcWindowClose(UNITNPCWINDOW window) {
  const GAMEUIMODULEHOOKS& module = WindowModule(window);
  // A module without a close hook makes this do nothing.
  if (module.npcClose) module.npcClose();
}

// The object found for the active player is checked to be a player before the cast. A missing
// object, one of another type, or a player who controls no unit all give 0.
uint64_t ClientWorldControlledUnit() {
  CGObject_C* player = ClntObjMgrFindObject(ClntObjMgrGetActivePlayer());
  CGUnit_C* unit =
      player && player->IsA(TYPEMASK_PLAYER) ? PlayerGetControlledUnit(static_cast<CGPlayer_C*>(player)) : nullptr;
  return unit ? unit->GetGUID() : uint64_t(0);
}

void ClientWorldGameErrorArgs(uint32_t error, const char* text, int32_t a, int32_t b) {
  DisplayGameError(error, text, a, b);
}

// The trail is handed out as a void pointer, and the three functions below cast it back, so they
// accept only what this one returned.
void* ClientWorldWeaponTrailCreate(HMODEL model) { return static_cast<void*>(WeaponTrailCreate(model)); }

void ClientWorldWeaponTrailDestroy(void* trail) { WeaponTrailDestroy(static_cast<WTOBJECT*>(trail)); }

void ClientWorldWeaponTrailStart(void* trail, const NQuorrel::CImVector* color, int32_t length, uint32_t durationMs) {
  WeaponTrailStart(static_cast<WTOBJECT*>(trail), color, length, durationMs);
}

void ClientWorldWeaponTrailStop(void* trail) { WeaponTrailStop(static_cast<WTOBJECT*>(trail)); }
