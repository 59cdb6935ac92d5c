// Update fields: the server-owned words of every world object, grouped in levels
// (one per shared base class), the per-word descriptors, and the watched words that
// keep an old-value copy in the object's mirror block for change handlers.
//
// Levels are numbered like the client type ids (0 object .. 7 corpse). An object's
// data block is the concatenation of the levels of its class chain; words are
// addressed by absolute index in the block or by level and byte offset within the
// level. A player other than the active player holds only the first 58 words of the
// PLAYER level (222 words in all); the active player holds all 856.
//
// Everything here is a fixed table built once (MirrorInitialize); lookups with
// indexes from messages must be checked by the caller against ObjectTotalFields.
// Main thread only.
#pragma once

#include <cstdint>

enum OBJECT_LEVEL : uint32_t {
  LEVEL_OBJECT = 0,
  LEVEL_ITEM = 1,
  LEVEL_CONTAINER = 2,
  LEVEL_UNIT = 3,
  LEVEL_PLAYER = 4,
  LEVEL_GAMEOBJECT = 5,
  LEVEL_DYNAMICOBJECT = 6,
  LEVEL_CORPSE = 7,
  NUM_CLIENT_OBJECT_TYPES = 8,
};

// Type masks of OBJECT_FIELD_TYPE, one bit per class of the chain.
enum OBJECT_TYPE_MASK : uint32_t {
  TYPEMASK_OBJECT = 0x01,
  TYPEMASK_ITEM = 0x03,
  TYPEMASK_CONTAINER = 0x07,
  TYPEMASK_UNIT = 0x09,
  TYPEMASK_PLAYER = 0x19,
  TYPEMASK_GAMEOBJECT = 0x21,
  TYPEMASK_DYNAMICOBJECT = 0x41,
  TYPEMASK_CORPSE = 0x81,
};

#define OBJECT_FIELD_GUID 0u
#define OBJECT_FIELD_TYPE 2u
#define OBJECT_FIELD_ENTRY 3u
#define OBJECT_FIELD_SCALE_X 4u
#define OBJECT_FIELD_WORDS 6u
// Words of the largest object (the active player), and of any other player.
#define OBJECT_MAX_FIELDS 856u
#define OBJECT_OTHER_PLAYER_FIELDS 222u
// Words of the PLAYER level every player holds.
#define PLAYER_SHARED_WORDS 58u

// Unit words (absolute index in a unit's or player's block).
#define UNIT_FIELD_CHARM (6u + 0u)
#define UNIT_FIELD_SUMMON (6u + 2u)
#define UNIT_FIELD_CHARMEDBY (6u + 4u)
#define UNIT_FIELD_SUMMONEDBY (6u + 6u)
#define UNIT_FIELD_CREATEDBY (6u + 8u)
#define UNIT_FIELD_TARGET (6u + 10u)
#define UNIT_FIELD_HEALTH (6u + 14u)
#define UNIT_FIELD_MAXHEALTH (6u + 20u)
#define UNIT_FIELD_LEVEL (6u + 26u)
#define UNIT_FIELD_FACTIONTEMPLATE (6u + 27u)
#define UNIT_FIELD_BYTES_0 (6u + 28u)
#define UNIT_VIRTUAL_ITEM_SLOT_DISPLAY (6u + 29u)
#define UNIT_VIRTUAL_ITEM_INFO (6u + 32u)
#define UNIT_FIELD_FLAGS (6u + 38u)
#define UNIT_FIELD_AURA (6u + 39u)
#define UNIT_FIELD_AURA_SLOTS 56u
#define UNIT_FIELD_AURALEVELS (6u + 95u)         // a byte per aura slot
#define UNIT_FIELD_AURAAPPLICATIONS (6u + 105u)  // a byte per aura slot
#define UNIT_FIELD_AURAFLAGS (6u + 115u)         // a nibble per aura slot
#define UNIT_FIELD_BOUNDINGRADIUS (6u + 125u)
#define UNIT_FIELD_COMBATREACH (6u + 126u)
#define UNIT_FIELD_WEAPONREACH (6u + 127u)
#define UNIT_FIELD_DISPLAYID (6u + 128u)
#define UNIT_FIELD_MOUNTDISPLAYID (6u + 129u)
#define UNIT_FIELD_BYTES_1 (6u + 132u)
#define UNIT_FIELD_PETNUMBER (6u + 133u)
#define UNIT_FIELD_PET_NAME_TIMESTAMP (6u + 134u)
#define UNIT_DYNAMIC_FLAGS (6u + 137u)
#define UNIT_CHANNEL_SPELL (6u + 138u)
#define UNIT_MOD_CAST_SPEED (6u + 139u)
#define UNIT_CREATED_BY_SPELL (6u + 140u)
#define UNIT_NPC_FLAGS (6u + 141u)
#define UNIT_NPC_EMOTESTATE (6u + 142u)
#define UNIT_FIELD_RESISTANCES (6u + 149u)  // 7 schools

enum FIELD_TYPE : uint32_t { FT_INT = 1, FT_TWO_SHORT = 2, FT_FLOAT = 3, FT_GUID = 4, FT_BYTES = 5 };

// One row of a field table; MirrorGetDescriptor gives the row of a word.
struct FIELD_DESCRIPTOR {
  const char* name;
  uint32_t firstWord;  // within the level
  uint32_t count;
  uint32_t type;
  uint32_t flags;
};

// Words of each level, and each level's byte base in the data block.
uint32_t ObjectLevelWords(uint32_t level);
uint32_t ObjectLevelByteBase(uint32_t level);
// The level of a type id's own class (the last of its chain): the type id itself.
// Type mask of a type id 0..7; 0 for any other. Inline: every IsA asks it.
inline uint32_t ObjectTypeMaskOf(uint32_t typeId) {
  static constexpr uint32_t kMasks[NUM_CLIENT_OBJECT_TYPES] = {
      TYPEMASK_OBJECT, TYPEMASK_ITEM,       TYPEMASK_CONTAINER,     TYPEMASK_UNIT,
      TYPEMASK_PLAYER, TYPEMASK_GAMEOBJECT, TYPEMASK_DYNAMICOBJECT, TYPEMASK_CORPSE};
  return typeId < NUM_CLIENT_OBJECT_TYPES ? kMasks[typeId] : 0;
}
// Type id of a mask of the eight; 8 (none) for any other value.
uint32_t ObjectTypeIdOfMask(uint32_t typeMask);
// Field words of a class; activePlayer selects the 856-word player. 0 for unknown ids.
uint32_t ObjectTotalFields(uint32_t typeId, bool activePlayer);
// The level holding absolute word j of a class (j below its TotalFields).
uint32_t ObjectLevelOfWord(uint32_t typeId, uint32_t word);
// The level of every word of a class, ObjectTotalFields(typeId, true) entries.
const uint8_t* ObjectLevelTable(uint32_t typeId);
// Whether a class's chain includes a level.
bool ObjectClassHasLevel(uint32_t typeId, uint32_t level);

// Mirror layout: watched words in slot order. The mirror slot of absolute word j of
// a class, or -1 when the word is not watched; MirrorWords the slot count.
int32_t MirrorSlot(uint32_t typeId, bool activePlayer, uint32_t word);
// The same slots for every word of a class, ObjectTotalFields(typeId, activePlayer)
// entries: for walks over many words. Fatal for an unknown type id.
const int16_t* MirrorSlotTable(uint32_t typeId, bool activePlayer);
uint32_t MirrorWords(uint32_t typeId, bool activePlayer);

// Builds the per-word tables (idempotent).
void MirrorInitialize();
// The row of a word of the class of a type mask (fatal for a word beyond the class
// or an unknown mask: callers pass their own constants).
const FIELD_DESCRIPTOR* MirrorGetDescriptor(uint32_t typeMask, uint32_t word);

// Quest-log entries: PLAYER_QUEST_LOG_1_1 (word 540 of the PLAYER level) holds 20
// entries of three words: the quest id; four 6-bit counts (count i in bits 6i..6i+5)
// with 8 flag bits in bits 24..31; and the entry's third value. Building an entry
// from counts or flags that do not fit is fatal (the caller's own values).
#define PLAYER_QUEST_LOG_1_1 540u
#define QUESTLOG_ENTRIES 20u
#define QUESTLOG_FLAGS_NUM_COUNTS 4u
#define QUESTLOG_FLAGS_COUNT_MASK 63u
#define QUESTLOG_FLAGS_FLAG_MASK 255u
struct QUESTLOGENTRY {
  uint32_t questId;
  uint32_t countsAndFlags;
  uint32_t value;
};
static_assert(sizeof(QUESTLOGENTRY) == 12, "three field words");
QUESTLOGENTRY QuestLogBuildEntry(uint32_t questId, const uint32_t counts[QUESTLOG_FLAGS_NUM_COUNTS], uint32_t flags,
                                 uint32_t value);
// The parts of an entry's packed word.
uint32_t QuestLogEntryCount(const QUESTLOGENTRY& entry, uint32_t index);
uint32_t QuestLogEntryFlags(const QUESTLOGENTRY& entry);
