// What the unit animation files share: table rows, bones, debug lines and the
// model calls with the table's empty entries answered "no".
#include <cstdint>
#include <cstdio>

#include "DBClient.h"
#include "Movement.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"
#include "ObjectModel.h"
#include "Services/SysMsg/SysMsg.h"
#include "UnitAnimationInternal.h"

// Keeps one debug selection for the whole process, by entry or by GUID, and writes animation
// events as text lines for the units that match it. It also wraps model calls so that a null model
// is answered quietly, and ties a model's animation-done and event callbacks to its unit. The
// callbacks carry the unit's GUID instead of a pointer and look it up on every call, so a unit
// that has gone in the meantime is simply not found.
static int32_t s_debugEntry = -2;  // no unit
static uint64_t s_debugTarget = 0;
static bool s_reportedBadId = false;

bool g_unitAnimDebugOn = false;

// Entry -1 selects every unit, 0 and up selects one entry, and anything lower selects none. The
// flag is derived from both selectors, so each setter has to call this after its change.
static void UpdateDebugOn() { g_unitAnimDebugOn = s_debugEntry >= -1 || s_debugTarget != 0; }

void UnitSetAnimDebugEntry(int32_t entry) {
  s_debugEntry = entry;
  UpdateDebugOn();
}
int32_t UnitAnimDebugEntry() { return s_debugEntry; }
void UnitAnimSetDebugTargetGuid(uint64_t guid) {
  s_debugTarget = guid;
  UpdateDebugOn();
}

// The result is always null, so a row lookup can return it directly. Only the first bad id is
// logged; later ones, even different ones, are refused silently.
const AnimationDataRec* UnitAnimRefuse(uint32_t animation) {
  if (!s_reportedBadId) {
    // An emote state or a short table names an id without a row: refused, reported once.
    s_reportedBadId = true;
    ObjectClientLogProtocol("animation %u has no AnimationData row; not played", animation);
  }
  return nullptr;
}

const char* UnitAnimUnitName(const CGUnit_C& unit) {
  const char* name = unit.GetName();
  // The name goes to a "%s", which must not be given a null pointer.
  return name ? name : "";
}

bool UnitAnimIsDebugUnit(const CGUnit_C& unit) {
  if (s_debugEntry == -1 || (s_debugEntry >= 0 && unit.m_obj[OBJECT_FIELD_ENTRY] == uint32_t(s_debugEntry)))
    return true;
  // A target of 0 means no selection, so it is tested before the GUIDs are compared.
  return s_debugTarget && unit.GetGUID() == s_debugTarget;
}

void UnitAnimSysMsg(uint32_t severity, uint32_t category, const char* text) { SysMsgAdd(text, severity, category); }

void UnitAnimDebugReport(const CGUnit_C& unit, UNITANIMDEBUG kind, uint32_t animation, uint32_t playing,
                         uint32_t bone) {
  // Tested before the names are fetched and the text is formatted, so other units cost only this
  // check.
  if (!UnitAnimIsDebugUnit(unit)) return;
  static const char* const kBoneNames[4] = {"Root", "SpineLow", "ShoulderR", "ShoulderL"};
  const char* name = UnitAnimUnitName(unit);
  const char* a = unit.GetAnimationName(animation);
  const char* b = unit.GetAnimationName(playing);
  char text[320];
  uint32_t now = MovementNow();
  switch (kind) {
    case ANIMDEBUG_PLAYING: snprintf(text, sizeof(text), "**** %u \"%s\" playing \"%s\"", now, name, a); break;
    case ANIMDEBUG_PLAYING_ON_BONE:
      // The mask keeps the index inside the four names: bone 5 would read entry 1.
      snprintf(text, sizeof(text), "**** %u \"%s\" playing \"%s\" on bone \"%s\"", now, name, a, kBoneNames[bone & 3]);
      break;
    case ANIMDEBUG_QUEUED_LOWER:
      snprintf(text, sizeof(text), "**** %u \"%s\" requested \"%s\" at a lower priority than \"%s\": queued", now, name,
               a, b);
      break;
    case ANIMDEBUG_INTERRUPTING:
      snprintf(text, sizeof(text), "**** %u \"%s\" \"%s\" interrupting \"%s\" on bone \"%s\"", now, name, a, b,
               kBoneNames[bone & 3]);
      break;
    case ANIMDEBUG_QUEUED_HURRY:
      snprintf(text, sizeof(text), "**** %u \"%s\" queued \"%s\" while \"%s\" speeds up", now, name, a, b);
      break;
  }
  UnitAnimSysMsg(1, 8, text);
}

bool UnitModelIsNonLooping(HMODEL model, uint32_t animation) {
  return model && ObjectModelIsAnimationNonLooping(model, animation);
}

void UnitModelSpeed(HMODEL model, uint32_t bone, float speed) {
  if (!model) return;
  if (bone == ANIMBONE_ROOT) {
    ObjectModelSetAnimationSpeed(model, speed, false);
  } else {
    ObjectModelSetObjectAnimationSpeed(model, UnitAnimBoneObject(bone), speed, false);
  }
}

// With 32-bit pointers the upper half of the GUID would be lost in the void*.
static_assert(sizeof(void*) >= sizeof(uint64_t), "the callbacks carry the unit's GUID as their value");

static int32_t AnimationDone(uint32_t animation, void* user) {
  CGObject_C* object = ClntObjMgrFindObject(uint64_t(reinterpret_cast<uintptr_t>(user)));
  if (object && object->IsA(TYPEMASK_UNIT)) static_cast<CGUnit_C*>(object)->OnAnimationComplete(animation);
  return 1;
}

static void ModelEventFired(const char* name, const NQuorrel::C3Vector& position, void* user, int32_t sinceKey) {
  CGObject_C* object = ClntObjMgrFindObject(uint64_t(reinterpret_cast<uintptr_t>(user)));
  // Unlike AnimationDone, this passes the event on even when no unit is found; the handler then
  // gets a null unit.
  UnitOnModelEvent(object && object->IsA(TYPEMASK_UNIT) ? static_cast<CGUnit_C*>(object) : nullptr, name, position,
                   sinceKey);
}

void UnitModelHookNewModel(CGUnit_C& unit, HMODEL model) {
  // The two newest handles are kept, newest first; the older of the previous pair drops out.
  unit.m_animHookedModels[1] = unit.m_animHookedModels[0];
  unit.m_animHookedModels[0] = model;
  void* user = reinterpret_cast<void*>(uintptr_t(unit.GetGUID()));
  ObjectModelSetAnimationDoneCallback(model, AnimationDone, user);
  ObjectModelSetEventCallback(model, ModelEventFired, user, false);
}

// A model built anew may have an old one's handle: the callbacks are set again.
void UnitAnimationAttachModel(CGUnit_C* unit) {
  if (!unit) return;
  unit->m_animHookedModels[0] = unit->m_animHookedModels[1] = nullptr;
  UnitModelRef model(*unit);
  UnitModelHookCallbacks(*unit, model.Get());
  // The referenced model and m_model can differ, and then both need the callbacks;
  // m_animHookedModels has room for the pair.
  if (unit->m_model != model.Get()) UnitModelHookCallbacks(*unit, unit->m_model);
}
