#include "ClntMovement.h"

#include "BTPLList.h"
#include "CGGameObject_C.h"
#include "GameObjectMapObj.h"
#include "Movement.h"
#include "MovementWorldHooks.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectFields.h"
#include "ObjectMgrClient.h"
#include "ObjectSelection.h"
#include "SErr.h"
#include "UnitFieldHandlers.h"
#include "UnitMovement.h"

namespace {

struct TransportLink {
  static TSLink<CGGameObject_C>* Link(CGGameObject_C* node, int32_t) { return &node->m_transportLink; }
};
TSList<CGGameObject_C, TransportLink> s_transports;

void LogLine(const char* text) { ObjectClientLogProtocol("%s", text); }

// A transport is a game object whose flags say so.
CGGameObject_C* FindTransport(uint64_t guid) {
  CGObject_C* object = ClntObjMgrFindObject(guid);
  if (!object || object->GetTypeID() != ID_GAMEOBJECT) return nullptr;
  CGGameObject_C* transport = static_cast<CGGameObject_C*>(object);
  return transport->IsTransport() ? transport : nullptr;
}

bool TransportFrame(uint64_t guid, NQuorrel::C3Vector* position, float* facing) {
  CGGameObject_C* transport = FindTransport(guid);
  if (!transport) return false;
  *position = transport->GetPosition();
  *facing = transport->GetFacing();
  return true;
}

void AdvanceTransports(uint32_t time, float seconds) {
  for (CGGameObject_C* t = s_transports.Head(); t; t = s_transports.Next(t)) t->m_baseObj->Update(time, seconds);
}

bool ObjectPosition(uint64_t guid, NQuorrel::C3Vector* position) {
  CGObject_C* object = ClntObjMgrFindObject(guid);
  if (!object) return false;
  *position = object->GetPosition();
  return true;
}

CGObject_C* FindUnit(uint64_t guid) {
  CGObject_C* object = ClntObjMgrFindObject(guid);
  uint32_t type = object ? object->GetTypeID() : 0;
  return type == ID_UNIT || type == ID_PLAYER ? object : nullptr;
}

bool IsPlayerControlled(uint64_t guid) {
  CGObject_C* unit = FindUnit(guid);
  return unit && (unit->m_obj[UNIT_FIELD_FLAGS] & 0x8);
}

bool IsActiveMover(uint64_t guid) { return UnitIsActiveMover(guid) && FindUnit(guid); }

// A mover found at an impossible place: the active mover reports where it is, and
// the player whose death was shown has its alive state looked at again.
void BogusPosition(uint64_t guid) {
  CGUnit_C* unit = guid ? static_cast<CGUnit_C*>(FindUnit(guid)) : nullptr;
  if (!unit) return;
  UnitReportBogusPosition(*unit);
  if (guid == ClntObjMgrGetActivePlayer() && (unit->m_unitStateFlags & UNITSTATE_DEATH_ANIM_PLAYED) &&
      ObjectClientHooks().updatePlayerAliveState)
    ObjectClientHooks().updatePlayerAliveState();
}

// The world's collision along a segment: doodads, map objects and terrain.
// Transports: a boarding mover joins the passengers (leaving needs nothing: the
// mover has left the list already), the transport's world object says whether it
// still holds a point, and the camera rides along with the mover it follows.
void TransportAttach(CMovement& m, uint64_t transport) {
  if (CGGameObject_C* t = transport ? FindTransport(transport) : nullptr) TransportAddPassenger(t, m);
}

bool PointInsideTransport(uint64_t transport, const NQuorrel::C3Vector& point) {
  CGGameObject_C* t = FindTransport(transport);
  return t && t->IsPointInside(point);
}

void CameraFollowTransport(uint64_t guid, uint64_t transport) {
  const TRANSPORTCLIENTHOOKS& hooks = TransportClientHooks();
  if (guid && guid == TransportCameraTarget() && hooks.cameraSetTransport) hooks.cameraSetTransport(transport);
}

}  // namespace

void TransportRegister(CGGameObject_C* transport) {
  BRASK_VALIDATE(!transport->m_transportLink.IsLinked(), "!s_transports.IsLinked(transport)");
  s_transports.LinkNode(transport, BTPL_LINK_BEFORE, nullptr);
}

void TransportUnregister(CGGameObject_C* transport) {
  BRASK_VALIDATE(transport->m_transportLink.IsLinked(), "s_transports.IsLinked(transport)");
  transport->m_transportLink.Unlink();
}

const MOVEMENTHOOKS* ClntMovementHooks() {
  static const MOVEMENTHOOKS s_hooks = [] {
    MOVEMENTHOOKS hooks = {};
    hooks.logLine = LogLine;
    hooks.transportFrame = TransportFrame;
    hooks.advanceTransports = AdvanceTransports;
    hooks.objectPosition = ObjectPosition;
    hooks.isPlayerControlled = IsPlayerControlled;
    hooks.nearWaterSurface = MovementIsNearWaterSurface;
    hooks.isGhost = MovementIsGhost;
    hooks.isActiveMover = IsActiveMover;
    hooks.bogusPosition = BogusPosition;
    hooks.preload = MovementOnTeleport;
    // The unit's side of movement: reports, stops, landings, falls, swim checks.
    hooks.reportEvent = UnitOnMovementReport;
    hooks.flagsChanged = UnitOnMoverStop;
    hooks.landed = UnitOnMoverLand;
    hooks.moverEvent = UnitOnMoverEvent;
    hooks.afterUpdate = UnitOnMoverSwimCheck;
    hooks.transportAttach = TransportAttach;
    hooks.pointInsideTransport = PointInsideTransport;
    hooks.cameraFollow = CameraFollowTransport;
    return hooks;
  }();
  return &s_hooks;
}

void ClntMovementInitialize(const char* logPath) { MovementGlobalsCreate(logPath, MovementNow()); }

void ClntMovementShutdown() { MovementGlobalsDestroy(); }

void ClntObjectsEnterWorld(NetClient* connection, uint32_t mapId) {
  ClntObjMgrInitialize();
  ClntObjMgrSetCurrent(ClntObjMgrCreate(0, 0));
  ClntObjMgrSetConnection(connection);
  ClntObjMgrRegisterHandlers();
  UnitRegisterFieldHandlers();
  ObjectSelectionInitialize();
  ClntObjMgrSetMapID(mapId);
}

void ClntObjectsLeaveWorld() {
  if (CClientObjectManager* mgr = ClntObjMgrGetCurrent()) {
    ObjectSelectionShutdown();
    UnitUnregisterFieldHandlers();
    ClntObjMgrFreeAllObjects();
    ClntObjMgrDestroy(mgr);
    ClntObjMgrShutdown();
  }
  if (MovementGlobalsExist()) ClntMovementShutdown();
}

// The movement pass, then the active mover's auto-move step.
int32_t ClntMovementIdleEvent(const void* data, void* param) {
  int32_t result = MovementIdle();
  CGObject_C* mover = FindUnit(UnitGetActiveMover());
  if (mover) static_cast<CGUnit_C*>(mover)->UpdateTracking();
  return result;
}
