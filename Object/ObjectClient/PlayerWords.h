// The player's update words, by index within the player level (the words after the
// object and unit words: m_playerData[PLAYER_BYTES_2]). Every player holds the first
// PLAYER_SHARED_WORDS; the rest only the active player.
#pragma once

#include <cstdint>

#define PLAYER_SELECTION 0u
#define PLAYER_GUILDID 4u
#define PLAYER_GUILDRANK 5u
#define PLAYER_BYTES 6u
#define PLAYER_BYTES_2 7u  // byte 0: PLAYERBYTES2_*; byte 1: facial hair; byte 2: bank bags; byte 3: rest state
#define PLAYER_BYTES_3 8u  // byte 0: native sex; byte 1: watched by the active player
#define PLAYER_DUEL_TEAM 9u
#define PLAYER_GUILD_TIMESTAMP 10u
#define PLAYER_FIELD_INV_SLOT_HEAD 12u  // 23 GUIDs: equipment 0-18, bags 19-22
#define PLAYER_FIELD_PACK_SLOT_1 58u    // 16 GUIDs: backpack 23-38
#define PLAYER_FIELD_BANK_SLOT_1 90u    // 24 GUIDs: bank 39-62
#define PLAYER_FIELD_BANKBAG_SLOT_1 138u
#define PLAYER_FARSIGHT 150u
#define PLAYER_SKILL_INFO_1_1 156u  // 128 lines of 3 words
#define PLAYER_SKILL_LINES 128u
#define PLAYER_REST_STATE_EXPERIENCE 641u
#define PLAYER_FIELD_COINAGE 642u
#define PLAYER_FIELD_RESISTANCEBUFFMODSPOSITIVE 653u  // 7 schools
#define PLAYER_FIELD_RESISTANCEBUFFMODSNEGATIVE 660u
#define PLAYER_FIELD_MOD_DAMAGE_DONE_POS 667u
#define PLAYER_FIELD_MOD_DAMAGE_DONE_NEG 674u
#define PLAYER_FIELD_MOD_DAMAGE_DONE_PCT 681u
#define PLAYER_FIELD_BYTES 688u  // byte 0: combo points
#define PLAYER_FIELD_ATTACK_POWER_MOD_POS 689u
#define PLAYER_FIELD_ATTACK_POWER_MOD_NEG 690u
#define PLAYER_FIELD_WORDS 692u

// Byte 0 of PLAYER_BYTES_2.
#define PLAYERBYTES2_AFK 0x2u
#define PLAYERBYTES2_DND 0x4u
#define PLAYERBYTES2_GM 0x8u
#define PLAYERBYTES2_GHOST 0x10u
#define PLAYERBYTES2_RESTING 0x20u

#define UNITSEX_MALE 0u
#define UNITSEX_FEMALE 1u
#define UNITSEX_NONE 2u
#define UNITSEX_LAST 3u
#define NUM_DAMAGE_CLASSES 7u
