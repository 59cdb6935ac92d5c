#include "ClntMovement.h"

#include "Movement.h"
#include "ObjectClientServices.h"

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
