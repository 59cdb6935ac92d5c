// The unit side of movement: the server's movement messages for other movers and
// the forced states of the player's own, the active mover (the one unit whose
// movement this client reports) with its 500 ms heartbeat, the outgoing movement
// message, and the hooks the shared movement code calls back into the unit.
//
// Received data never reaches an assertion: unknown movers are skipped to the
// message's end with a fall-log line; monster paths outside the spline bounds, cut
// bodies and unknown kinds are dropped with one "connection.log" line.
// Main thread only.
#pragma once

#include <cstdint>

#include "Net/Opcodes.h"
#include "Quorrel/C3Vector.h"

class CDataStore;
class CGUnit_C;
class NetClient;

// The active mover. Setting one sends CMSG_SET_ACTIVE_MOVER; a change stops the
// old mover's tracking, hands the input control over and restarts the new one's
// heartbeat. Clearing (the unit went away; the unit code has told the server)
// stops the heartbeat and makes GUID 0 the active mover.
void UnitSetActiveMover(uint64_t guid);
void UnitClearActiveMover();
uint64_t UnitGetActiveMover();
bool UnitIsActiveMover(uint64_t guid);
// Forgets the active mover and the last sent time without sending (world entry).
void UnitMovementReset();

// Server messages (NetClient handlers: 1 consumed, 0 skipped).
int32_t UnitOnMoveMessageWithGuid(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t UnitOnActiveMoverMessage(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t UnitOnMonsterMoveMessage(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t UnitOnForceMoveMessage(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t UnitOnMoveKnockBack(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t UnitOnMountSpecialAnim(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t UnitOnAIReaction(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t UnitOnStandStateChangeFailure(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
// The common body of the movement messages of a named mover.
int32_t UnitOnMoveMessage(NETMESSAGE msgId, uint32_t time, uint64_t guid, CDataStore* msg);

// Every movement handler on a connection, in the unit code's registration order,
// and their removal.
void UnitMovementRegisterHandlers(NetClient* connection);
void UnitMovementUnregisterHandlers(NetClient* connection);

// The heartbeat timer's expiry, and stopping it.
int32_t UnitMoveHeartbeat(uint64_t guid);
void UnitKillHeartbeat();
// The active mover moving at an impossible place (below the map, beyond its edge)
// tells the server where it is at once and then with every heartbeat, so that the
// server can put it back: a mover falling from a teleport has no heartbeat running.
void UnitReportBogusPosition(CGUnit_C& unit);

// Hooks of the shared movement code (MOVEMENTHOOKS), each given the mover's GUID;
// a GUID without a unit is ignored.
void UnitOnMovementReport(uint32_t time, uint64_t guid, uint32_t opcode);
void UnitOnMoverStop(uint64_t guid, uint32_t opcode, uint32_t time);
void UnitOnMoverLand(uint64_t guid, uint32_t time, uint32_t landingFlags, bool farFall);
void UnitOnMoverEvent(uint64_t guid, uint32_t time);
void UnitOnMoverSwimCheck(uint64_t guid, uint32_t time);
// A mover teleported: the camera's mover has the map around it loaded at once.
void MovementOnTeleport(uint64_t guid, const NQuorrel::C3Vector& position);
