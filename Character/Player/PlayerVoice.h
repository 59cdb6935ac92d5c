// Voice macros: the reader of SMSG_PLAYER_MACRO (the player object's operations
// announce, play and word the lines). Main thread only.
#pragma once

#include <cstdint>

class CDataStore;

// SMSG_PLAYER_MACRO's body: speaker GUID (64 bits), category and variation (16 bits
// each); played on the speaking player's object when it is known.
void PlayerOnPlayerMacro(CDataStore* msg);
