// World entry, leave and transfer, the shell's own world messages and the
// in-world console commands.
//
// Entry, leave and transfer are tables of named steps run in their fixed order: the
// shell's own steps are calls, those of modules not in this build (models, the
// player, spells) are only names, and every step is reported by name
// (Base/Steps.h). The world (WorldClient) loads the entry's map behind the loading
// screen and the world view shows it; a map it cannot load ends the entry. The
// commands ask the object mirror and the game interface's hub for the active player,
// the target, the object under the cursor and places.
//
// Threads: main thread only (the handlers run in the network drain of the poll event).
#pragma once

#include <cstdint>

#include "Net/Opcodes.h"

class CDataStore;

// An object's place from the object mirror: position (x, y, z) and facing (radians);
// false when it does not exist or there is no mirror.
bool ClientWorldObjectPlace(uint64_t guid, float position[3], float* facing);

// One step of a fixed sequence: the shell's own call, or null for a module not in the build.
struct CLIENTSTEP {
  const char* name;
  void (*run)();
};
// Runs a table's steps in order: each is reported by name, then its call runs.
void ClientRunSteps(const CLIENTSTEP* steps, uint32_t count);

// Enters the world on a map at a position. Fails after leaving again (to character
// selection, with a console line) when the map has no row in the Map table or its
// files cannot be loaded.
bool ClientEnterWorld(uint32_t mapId, const float position[3]);
// Why the last ClientEnterWorld failed ("" before any failure), for the glue screens.
const char* ClientWorldEntryFailure();
// Leaves the world (nothing unless in it); see the glue screen rules in ClientWorld.cpp.
void ClientLeaveWorld(bool toCharSelect, bool setGlueScreen, bool failedLogin);
bool ClientIsInWorld();
// Between the entry's camera step and the map's unload.
bool ClientWorldIsShown();
uint32_t ClientGetRealmType();
// The glue screen ClientLeaveWorld asked for last ("" before any).
const char* ClientWorldGlueScreen();

// Fills the world's table of sound-layer calls (zone sounds, one-shot sounds).
void ClientWorldInstallSoundHooks();
void ClientWorldRemoveSoundHooks();

// The transfer's last stage; a non-zero param acknowledges it to the server.
int32_t ClientFinishWorldTransfer(uintptr_t param);
// Registers and removes the twelve shell message handlers.
void ClientWorldRegisterHandlers();
void ClientWorldUnregisterHandlers();
// The handler of every shell message (a single entry point for the fuzzer).
int32_t ClientWorldMessage(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
// The last map, position and facing a transfer message named.
uint32_t ClientWorldNewMap();
void ClientWorldNewPosition(float position[3], float* facing);

// "%dd %dh %dm %ds".
void FormatDuration(char* buffer, uint32_t bufferChars, uint32_t seconds);
// The movement log's name: the registry name with its extension replaced by the
// process id as "%04d.txt" (appended when the name has no '.').
void ClientMovementLogName(const char* configured, uint32_t processId, char* buffer, uint32_t bufferChars);
void ClientStartMovementLog();
// The name the last ClientStartMovementLog chose.
const char* ClientMovementLogFile();

// The 23 in-world console commands.
void ClientCommandsRegister();
void ClientCommandsUnregister();
