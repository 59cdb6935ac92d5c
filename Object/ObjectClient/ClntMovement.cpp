#include "ClntMovement.h"

#include "Movement.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"

static void LogLine(const char* text) { ObjectClientLogProtocol("%s", text); }

// A transport is a game object whose flags say so.
static bool TransportFrame(uint64_t guid, NQuorrel::C3Vector* position, float* facing) {
  CGObject_C* object = ClntObjMgrFindObject(guid);
  if (!object || object->GetTypeID() != ID_GAMEOBJECT) return false;
  CGGameObject_C* transport = static_cast<CGGameObject_C*>(object);
  if (!transport->IsTransport()) return false;
  *position = transport->GetPosition();
  *facing = transport->GetFacing();
  return true;
}

void ClntMovementInitialize() {
  MOVEMENTHOSTHOOKS hooks = {};
  hooks.logLine = LogLine;
  hooks.transportFrame = TransportFrame;
  MovementSetHostHooks(&hooks);
  MovementGlobalsCreate("", MovementNow());
}

void ClntMovementShutdown() {
  MovementGlobalsDestroy();
  MovementSetHostHooks(nullptr);
}

void ClntObjectsEnterWorld(NetClient* connection, uint32_t mapId) {
  ClntObjMgrInitialize();
  ClntObjMgrSetCurrent(ClntObjMgrCreate(0, 0));
  ClntObjMgrSetConnection(connection);
  ClntObjMgrRegisterHandlers();
  ClntObjMgrSetMapID(mapId);
  ClntMovementInitialize();
}

void ClntObjectsLeaveWorld() {
  if (CClientObjectManager* mgr = ClntObjMgrGetCurrent()) {
    ClntObjMgrFreeAllObjects();
    ClntObjMgrDestroy(mgr);
    ClntObjMgrShutdown();
  }
  if (MovementGlobalsExist()) ClntMovementShutdown();
}

int32_t ClntMovementIdleEvent(const void* data, void* param) { return MovementIdle(); }
