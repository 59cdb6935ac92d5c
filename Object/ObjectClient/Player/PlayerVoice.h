// The active player's voice macros: announcing a line to the server and playing a
// line the server relays from a speaking player.
//
// Threads: main thread only.
#pragma once

#include <cstdint>

class CDataStore;

// Sends CMSG_PLAYER_MACRO for a category 0..11 when the active player has a line for it.
void PlayerSendVocalCategory(uint32_t category);
// SMSG_PLAYER_MACRO's body: speaker GUID (64 bits), category and file (16 bits each).
void PlayerOnPlayerMacro(CDataStore* msg);
