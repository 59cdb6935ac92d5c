// The client's side of the movement module and the object mirror's world entry.
//
// Entering the world creates the object manager on the world connection (made
// current, handlers registered, the map set); the shell then creates the movement
// globals with the movement log's path and registers ClntMovementIdleEvent on its
// idle event. Leaving frees every object, destroys the manager and then the
// globals. Refused movement data from the server is logged to "connection.log".
// Main thread only.
#pragma once

#include <cstdint>

class CGGameObject_C;
class NetClient;
struct MOVEMENTHOOKS;

void ClntObjectsEnterWorld(NetClient* connection, uint32_t mapId);
void ClntObjectsLeaveWorld();
// The idle-event handler: one movement pass. Returns 1.
int32_t ClntMovementIdleEvent(const void* data, void* param);

// Creates the movement globals at the movement clock's now, with the movement
// log's path.
void ClntMovementInitialize(const char* logPath);
void ClntMovementShutdown();
// The mirror's answers to the movement code (transports, objects, the active
// mover, the logs), for the program's installer (MovementSetHooks).
const MOVEMENTHOOKS* ClntMovementHooks();

// The transports the movement pass moves first, in registration order. Registering
// one twice, or unregistering one that is not registered, is fatal; a destroyed
// game object leaves the list by itself.
void TransportRegister(CGGameObject_C* transport);
void TransportUnregister(CGGameObject_C* transport);
