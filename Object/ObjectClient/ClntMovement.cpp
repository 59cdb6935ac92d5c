#include "ClntMovement.h"

#include "Movement.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"

static void LogLine(const char* text) { ObjectClientLogProtocol("%s", text); }

void ClntMovementInitialize() {
  MOVEMENTHOSTHOOKS hooks = {};
  hooks.logLine = LogLine;
  MovementSetHostHooks(&hooks);
  MovementGlobalsCreate(MovementNow());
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
