// The player's buff display: a stable list of the auras on the active player, in an
// order that does not jump while auras come and go (the ones still there keep their
// place, new ones are appended), with the expiry each aura slot got from the server.
// The list follows the player's aura fields between entering and leaving the world.
// Scripts see it through GetPlayerBuff and its fellows; buff indices are 0-based
// entries of the list. Main thread only.
#pragma once

#include <cstdint>

#define BUFF_FRAME_ENTRIES 56u

// One entry of the list.
struct BUFFENTRY {
  int32_t auraSlot;  // the aura slot it shows, -1 for an empty entry
  int32_t spell;     // 0 for an empty entry
  uint8_t level;
  uint8_t applications;    // the slot's count plus 1
  uint8_t flags;           // the slot's four flag bits (0x1: the player may cancel it)
  int32_t untilCancelled;  // 1 when the aura has no running time
};

// Life-cycle hooks: Initialize empties the list and forgets every expiry; EnterWorld
// watches the active player's aura fields and builds the list; LeaveWorld stops
// watching (the list keeps its content).
void BuffFrameInitialize();
void BuffFrameEnterWorld();
void BuffFrameLeaveWorld();
void BuffFrameRegisterScriptFunctions();
void BuffFrameUnregisterScriptFunctions();

// Brings the list up to the active player's aura fields and fires
// PLAYER_AURAS_CHANGED; nothing without an active player.
void BuffFrameUpdate();
// The server's time left of an aura slot: it ends durationMs from now. A slot of 56
// or above is ignored.
void BuffFrameSetAuraDuration(uint32_t auraSlot, uint32_t durationMs);
// The same with the tick count at which it ends.
void BuffFrameSetEndTime(uint32_t auraSlot, uint32_t endTime);

// The entry of buffIndex; false (entry emptied) for an index past the list or an
// empty entry.
bool BuffFrameGetBuff(uint32_t buffIndex, BUFFENTRY* entry);
// Whether the aura of the entry has an expiry from the server, and the milliseconds
// left until it (0 once passed, for an empty entry or an index past the list).
bool BuffFrameHasExpiry(uint32_t buffIndex);
uint32_t BuffFrameGetTimeLeft(uint32_t buffIndex);
