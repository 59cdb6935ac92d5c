// Shared set-up of the object tests: a private log folder, a world connection
// whose dispatch feeds a current object manager, an injected clock, recorders of
// system messages (the system messages' callback) and console lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Net/NetClient.h"
#include "UpdateBuilder.h"

class CMapEntity;

namespace objtest {

extern uint32_t g_now;
extern std::vector<std::string> g_sysMsgs;
extern std::vector<std::string> g_console;
extern std::vector<uint64_t> g_partyChanges;

// Once per process: HOME below a temporary folder, OS file names, "Logs".
void InitLogs();
// Lines of "connection.log" so far.
std::vector<std::string> ConnectionLog();

// The race rows of the object tests (once per process): the builder's player race,
// the corpse race and the mount-scale race.
void LoadRaceTable();
// Enters the world: manager, connection, handlers, movement globals at g_now, and the
// client services (unless they are up), whose in-world state the active player sets.
void EnterWorld(NetClient* client);
void LeaveWorld();
// The AutoInteract setting on or off (registered as world entry does when missing);
// leaving the world turns it off.
void SetAutoInteract(bool on);
// Dispatches one message (opcode and body) at the clock's time.
void Dispatch(NetClient* client, const testupdate::Bytes& message);
void DispatchUpdate(NetClient* client, const std::vector<testupdate::Bytes>& blocks, bool hasClassP = true);

// A world entity as the world's last move of it leaves it: standing in liquid of
// type 0 up to a level, or in none.
void SetEntityLiquid(CMapEntity* entity, bool inLiquid, float level);
// A world entity for a test's stand-in of the world, which the world's own questions
// about it answer: placed nowhere, in no liquid; one of 64 handed out in turn.
CMapEntity* TestEntity();

}  // namespace objtest
