// The server-supplied records read by the object model: creature, game-object and
// item descriptions, NPC dialogue texts, page texts, petitions and item texts. Each
// kind has the operations the record caches use (DBCache.h): Read and Write of its
// serialised form (the body of its query answer after the record id, and a cache
// file record), Copy, and Release of the texts it owns.
//
// Creature, game-object, item and NPC-text records own their texts: each is null or a
// zero-terminated copy from the base library's heap that belongs to this record
// alone. The other kinds keep their texts in fixed fields and own nothing.
//
// A reader makes no checks of its own: a message that runs short or a text longer
// than its field over-reads the store (CDataStore.h) and the fields from there on
// keep their values; the caches then drop the record. Main thread only.
#pragma once

#include <cstdint>

class CDataStore;

// Text limits of the serialised forms, terminator included.
#define DBREC_NAME_CHARS 256u
#define DBREC_ITEM_DESC_CHARS 128u
#define DBREC_NPC_TEXT_CHARS 1024u
#define DBREC_PAGE_TEXT_CHARS 1024u
#define DBREC_PETITION_TITLE_CHARS 256u
#define DBREC_PETITION_BODY_CHARS 4096u
#define DBREC_PETITION_NAME_CHARS 64u
#define DBREC_PETITION_MAX_NAMES 10u
#define DBREC_ITEM_TEXT_CHARS 2000u
#define NUM_NPCTEXT_OPTIONS 8u

struct CreatureStats_C {
  static constexpr uint32_t RECORD_SIZE = 44;  // the 11-word record the file header names
  static constexpr uint32_t VERSION = 1;
  static constexpr uint32_t MAX_SERIALIZED = 5 * DBREC_NAME_CHARS + 6 * 4;

  char* m_name[4];  // an empty name 2 to 4 is a copy of the name before it
  char* m_subname;
  uint32_t m_flags;
  uint32_t m_creatureType;
  uint32_t m_family;
  uint32_t m_classification;
  uint32_t m_petPersonalityId;
  uint32_t m_value;

  // Four names, the subname, six u32 values; every text becomes an owned copy.
  static void Read(CreatureStats_C* record, CDataStore* msg);
  // The same order; a null text as an empty one.
  static void Write(const CreatureStats_C* record, CDataStore* msg);
  // Deep copy into an empty or released dest.
  static void Copy(CreatureStats_C* dest, const CreatureStats_C* source);
  // Frees the four names, then the subname.
  static void Release(CreatureStats_C* record);
};

struct GameObjectStats_C {
  static constexpr uint32_t RECORD_SIZE = 64;  // 16 words
  static constexpr uint32_t VERSION = 1;
  static constexpr uint32_t MAX_SERIALIZED = 2 * 4 + 4 * DBREC_NAME_CHARS + 10 * 4;

  uint32_t m_type;
  uint32_t m_displayId;
  char* m_name[4];      // an empty name 2 to 4 is a copy of the name before it
  uint32_t m_data[10];  // meaning by type

  static void Read(GameObjectStats_C* record, CDataStore* msg);
  static void Write(const GameObjectStats_C* record, CDataStore* msg);
  static void Copy(GameObjectStats_C* dest, const GameObjectStats_C* source);
  // Frees the four names.
  static void Release(GameObjectStats_C* record);
};

struct ItemStats_C {
  static constexpr uint32_t RECORD_SIZE = 428;  // 107 words
  static constexpr uint32_t VERSION = 5;
  static constexpr uint32_t MAX_SERIALIZED =
      (2 + 15 + 20 + 15 + 7 + 3 + 30 + 1 + 9) * 4 + 4 * DBREC_NAME_CHARS + DBREC_ITEM_DESC_CHARS;

  uint32_t m_class;
  uint32_t m_subclass;
  char* m_name[4];        // an empty name 2 to 4 is a copy of the name before it
  uint32_t m_values[15];  // [0] display id, [2] flags, [5] inventory type, [9] required level, [13] stack count
  uint32_t m_pairFirst[10];
  uint32_t m_pairSecond[10];
  uint32_t m_triple[3][5];  // value j of triple k in [j][k]
  uint32_t m_values2[7];
  uint32_t m_values3[3];
  uint32_t m_spell[6][5];  // value j of spell k in [j][k]: [0] spell ids, [1] triggers
  uint32_t m_bonding;
  char* m_description;    // null when the item has none
  uint32_t m_values4[9];  // [0] page text id, [3] quest it starts, [5] material, [6] attachment kind

  // The empty description stays null.
  static void Read(ItemStats_C* record, CDataStore* msg);
  static void Write(const ItemStats_C* record, CDataStore* msg);
  static void Copy(ItemStats_C* dest, const ItemStats_C* source);
  // Frees the four names, then the description.
  static void Release(ItemStats_C* record);
};

struct NPCText {
  static constexpr uint32_t RECORD_SIZE = 320;  // 80 words
  static constexpr uint32_t VERSION = 1;
  static constexpr uint32_t MAX_SERIALIZED = NUM_NPCTEXT_OPTIONS * (4 + 2 * DBREC_NPC_TEXT_CHARS + 4 + 6 * 4);

  float m_weight[NUM_NPCTEXT_OPTIONS];
  char* m_text[NUM_NPCTEXT_OPTIONS][2];  // null when empty
  uint32_t m_language[NUM_NPCTEXT_OPTIONS];
  uint32_t m_emoteDelay[NUM_NPCTEXT_OPTIONS][3];
  uint32_t m_emoteId[NUM_NPCTEXT_OPTIONS][3];

  // Per option: weight, two texts (each replacing and freeing the option's earlier
  // one; an empty text is stored as null), language, three (delay, emote) pairs.
  static void Read(NPCText* record, CDataStore* msg);
  static void Write(const NPCText* record, CDataStore* msg);
  static void Copy(NPCText* dest, const NPCText* source);
  // Frees option 1's first and second text, then option 2's, and so on.
  static void Release(NPCText* record);
};

struct PageTextCache_C {
  static constexpr uint32_t RECORD_SIZE = 1028;
  static constexpr uint32_t VERSION = 1;
  static constexpr uint32_t MAX_SERIALIZED = DBREC_PAGE_TEXT_CHARS + 4;

  char m_text[DBREC_PAGE_TEXT_CHARS];
  uint32_t m_nextPage;  // id of the next page, 0 for none

  static void Read(PageTextCache_C* record, CDataStore* msg);
  static void Write(const PageTextCache_C* record, CDataStore* msg);
  static void Copy(PageTextCache_C* dest, const PageTextCache_C* source);
  static void Release(PageTextCache_C*) {}
};

struct CGPetition {
  static constexpr uint32_t RECORD_SIZE = 5056;
  static constexpr uint32_t VERSION = 1;
  static constexpr uint32_t MAX_SERIALIZED = 4 + 8 + DBREC_PETITION_TITLE_CHARS + DBREC_PETITION_BODY_CHARS + 8 * 4 +
                                             2 + 2 * 4 + 4 + DBREC_PETITION_MAX_NAMES * DBREC_PETITION_NAME_CHARS + 4;

  // Every number 0 and every text empty.
  CGPetition();

  int32_t m_petitionId;  // 0 or below in an answer: petition -id does not exist
  uint64_t m_guid;
  char m_title[DBREC_PETITION_TITLE_CHARS];
  char m_body[DBREC_PETITION_BODY_CHARS];
  uint32_t m_values[8];
  uint16_t m_value16;
  uint32_t m_values2[2];
  char m_names[DBREC_PETITION_MAX_NAMES][DBREC_PETITION_NAME_CHARS];
  uint32_t m_nameCount;  // at most DBREC_PETITION_MAX_NAMES
  uint32_t m_valueLast;

  // Names beyond the ten fields are read past and dropped; the count kept is at most 10.
  static void Read(CGPetition* record, CDataStore* msg);
  // The count and then that many names.
  static void Write(const CGPetition* record, CDataStore* msg);
  // Field by field, all ten names whatever the count says.
  static void Copy(CGPetition* dest, const CGPetition* source);
  static void Release(CGPetition*) {}
};

struct ItemTextCache_C {
  static constexpr uint32_t RECORD_SIZE = 2000;
  static constexpr uint32_t VERSION = 1;
  static constexpr uint32_t MAX_SERIALIZED = DBREC_ITEM_TEXT_CHARS;

  char m_text[DBREC_ITEM_TEXT_CHARS];

  // One text of at most 1,999 characters.
  static void Read(ItemTextCache_C* record, CDataStore* msg);
  // The text and its zero.
  static void Write(const ItemTextCache_C* record, CDataStore* msg);
  // All 2000 bytes.
  static void Copy(ItemTextCache_C* dest, const ItemTextCache_C* source);
  static void Release(ItemTextCache_C*) {}
};

// Owned-text helpers shared by the record kinds: a copy of text (null stays null).
char* DBRecordDupText(const char* text);
// Frees an owned text (null is ignored) and clears the field.
void DBRecordFreeText(char** text);
