// Voice macros: a line announced, the reader of SMSG_PLAYER_MACRO, and a line
// played and worded on its speaker. Main thread only.
#pragma once

#include <cstdint>

class CDataStore;

// SMSG_PLAYER_MACRO's body: speaker GUID (64 bits), category and variation (16 bits
// each); played on the speaking player's object when it is known.
void PlayerOnPlayerMacro(CDataStore* msg);

class CGPlayer_C;

// Announces a line of category 0..11 (CMSG_PLAYER_MACRO) when the active player has one.
void PlayerSendVoiceMacro(uint32_t category);
// A relayed line on the speaker: the emote animation, then for the player itself
// and party members (with group speech on) the phrase and its chat text.
void PlayerPlayVoiceMacro(CGPlayer_C* speaker, uint32_t category, uint32_t variation);
// The line's text for the speaker's race and sex (a missing-string text without one).
void PlayerGetVoiceMacroText(const CGPlayer_C* speaker, uint32_t category, uint32_t variation, char* buffer,
                             uint32_t size);
