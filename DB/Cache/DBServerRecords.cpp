/*
 * Converts the record kinds between their struct form and the serialised form that both query
 * answers and cache files use. Read and Write of a kind walk the same fields in the same order, so
 * a change to one has to be made in the other, and in the size limit and version of that kind.
 * Texts on the heap are made by DBRecordDupText and given back by DBRecordFreeText; Copy depends
 * on the first to give each record its own texts, and Release on the second. The kinds with fixed
 * text fields read straight into the struct and need neither.
 */
#include "DBServerRecords.h"

#include <cstring>

#include "Base/CDataStore.h"
#include "SMem.h"
#include "SStr.h"

namespace {

// Reads a text bounded by chars and returns it as an owned copy; with emptyIsNull an
// empty text (also one that over-read) gives null.
char* ReadOwnedText(CDataStore* msg, uint32_t chars, bool emptyIsNull) {
  // Sized for the largest limit passed in, so chars must not exceed 1024; the callers pass 256,
  // 128 and 1024. The heap copy made from it takes only the length of the text.
  char buffer[DBREC_NPC_TEXT_CHARS];
  msg->GetString(buffer, chars);
  // Item descriptions and NPC texts ask for null. A creature's subname does not, so an empty
  // subname is still a heap copy that has to be released.
  if (emptyIsNull && !buffer[0]) return nullptr;
  return DBRecordDupText(buffer);
}

// Four names, each an owned copy; an empty later name copies the one before it.
void ReadNames(CDataStore* msg, char* names[4]) {
  for (uint32_t i = 0; i < 4; ++i) {
    char buffer[DBREC_NAME_CHARS];
    msg->GetString(buffer, sizeof(buffer));
    const char* text = buffer;
    // The name before was already filled in by the previous pass, so a gap is carried on: Wolf,
    // empty, Dog, empty becomes Wolf, Wolf, Dog, Dog. The first name has nothing to fall back on
    // and stays empty.
    if (i > 0 && !buffer[0]) text = names[i - 1] ? names[i - 1] : "";
    // The old pointer is overwritten, not freed, so the four names must be null or released before
    // a Read starts. Each name gets its own copy even when the texts are equal, because FreeNames
    // frees all four.
    names[i] = DBRecordDupText(text);
  }
}

// Null goes out as an empty text, so the field keeps its place in the stream. A null item
// description is read back as null.
void PutText(CDataStore* msg, const char* text) { msg->PutString(text ? text : ""); }

// Leaves the old pointers in dest alone: after the struct assignment in Copy they are the source's
// texts, and freeing them would take them from the source.
void CopyNames(char* dest[4], char* const source[4]) {
  for (uint32_t i = 0; i < 4; ++i) dest[i] = DBRecordDupText(source[i]);
}

void FreeNames(char* names[4]) {
  for (uint32_t i = 0; i < 4; ++i) DBRecordFreeText(&names[i]);
}

}  // namespace

// The memory comes from SStrDup and must go back through SMemFree, as DBRecordFreeText does, not
// through free or delete.
char* DBRecordDupText(const char* text) { return text ? SStrDup(text, __FILE__, __LINE__) : nullptr; }

// Takes the address of the field so that it can be cleared. A second Release of the same record
// then finds null and does nothing.
void DBRecordFreeText(char** text) {
  if (*text) SMemFree(*text, __FILE__, __LINE__, 0);
  *text = nullptr;
}

// --- Creature

void CreatureStats_C::Read(CreatureStats_C* record, CDataStore* msg) {
  ReadNames(msg, record->m_name);
  record->m_subname = ReadOwnedText(msg, DBREC_NAME_CHARS, false);
  msg->Get32(record->m_flags).Get32(record->m_creatureType).Get32(record->m_family);
  msg->Get32(record->m_classification).Get32(record->m_petPersonalityId).Get32(record->m_value);
}

void CreatureStats_C::Write(const CreatureStats_C* record, CDataStore* msg) {
  // Writes the names as ReadNames filled them in: a creature sent with one name and three empty
  // ones is written with that name four times, and reads back the same.
  for (const char* name : record->m_name) PutText(msg, name);
  PutText(msg, record->m_subname);
  msg->Put32(record->m_flags).Put32(record->m_creatureType).Put32(record->m_family);
  msg->Put32(record->m_classification).Put32(record->m_petPersonalityId).Put32(record->m_value);
}

void CreatureStats_C::Copy(CreatureStats_C* dest, const CreatureStats_C* source) {
  *dest = *source;
  // The assignment above also copied the source's pointers. Until they are replaced here and on
  // the next line, both records point at the same texts, and releasing both would free them twice.
  CopyNames(dest->m_name, source->m_name);
  dest->m_subname = DBRecordDupText(source->m_subname);
}

void CreatureStats_C::Release(CreatureStats_C* record) {
  FreeNames(record->m_name);
  DBRecordFreeText(&record->m_subname);
}

// --- Game object

void GameObjectStats_C::Read(GameObjectStats_C* record, CDataStore* msg) {
  msg->Get32(record->m_type).Get32(record->m_displayId);
  ReadNames(msg, record->m_name);
  // The 10 must match the length of m_data, the count in Write and the one in MAX_SERIALIZED.
  msg->GetArray32(record->m_data, 10);
}

void GameObjectStats_C::Write(const GameObjectStats_C* record, CDataStore* msg) {
  msg->Put32(record->m_type).Put32(record->m_displayId);
  for (const char* name : record->m_name) PutText(msg, name);
  msg->PutArray32(record->m_data, 10);
}

void GameObjectStats_C::Copy(GameObjectStats_C* dest, const GameObjectStats_C* source) {
  *dest = *source;
  // The numbers, m_data included, came over with the struct assignment; only the names need copies
  // of their own.
  CopyNames(dest->m_name, source->m_name);
}

void GameObjectStats_C::Release(GameObjectStats_C* record) { FreeNames(record->m_name); }

// --- Item

void ItemStats_C::Read(ItemStats_C* record, CDataStore* msg) {
  msg->Get32(record->m_class).Get32(record->m_subclass);
  ReadNames(msg, record->m_name);
  msg->GetArray32(record->m_values, 15);
  // The stream has the pairs interleaved, while the record keeps two parallel arrays: the third
  // value read is the first half of pair 1 and goes to m_pairFirst[1].
  for (uint32_t k = 0; k < 10; ++k) msg->Get32(record->m_pairFirst[k]).Get32(record->m_pairSecond[k]);
  // The stream has one whole triple after another, but the value index comes first in the array.
  // Counting from 0, value 4 has k = 1 and j = 1 and lands in m_triple[1][1]. Swapping the loops
  // would scatter the values.
  for (uint32_t k = 0; k < 5; ++k) {
    for (uint32_t j = 0; j < 3; ++j) msg->Get32(record->m_triple[j][k]);
  }
  msg->GetArray32(record->m_values2, 7);
  msg->GetArray32(record->m_values3, 3);
  // Laid out like the triples, with six values to a spell: value 7 of the 30, counting from 0, is
  // m_spell[1][1].
  for (uint32_t k = 0; k < 5; ++k) {
    for (uint32_t j = 0; j < 6; ++j) msg->Get32(record->m_spell[j][k]);
  }
  msg->Get32(record->m_bonding);
  record->m_description = ReadOwnedText(msg, DBREC_ITEM_DESC_CHARS, true);
  msg->GetArray32(record->m_values4, 9);
}

void ItemStats_C::Write(const ItemStats_C* record, CDataStore* msg) {
  msg->Put32(record->m_class).Put32(record->m_subclass);
  for (const char* name : record->m_name) PutText(msg, name);
  msg->PutArray32(record->m_values, 15);
  for (uint32_t k = 0; k < 10; ++k) msg->Put32(record->m_pairFirst[k]).Put32(record->m_pairSecond[k]);
  for (uint32_t k = 0; k < 5; ++k) {
    for (uint32_t j = 0; j < 3; ++j) msg->Put32(record->m_triple[j][k]);
  }
  msg->PutArray32(record->m_values2, 7);
  msg->PutArray32(record->m_values3, 3);
  for (uint32_t k = 0; k < 5; ++k) {
    for (uint32_t j = 0; j < 6; ++j) msg->Put32(record->m_spell[j][k]);
  }
  msg->Put32(record->m_bonding);
  PutText(msg, record->m_description);
  msg->PutArray32(record->m_values4, 9);
}

void ItemStats_C::Copy(ItemStats_C* dest, const ItemStats_C* source) {
  *dest = *source;
  CopyNames(dest->m_name, source->m_name);
  dest->m_description = DBRecordDupText(source->m_description);
}

void ItemStats_C::Release(ItemStats_C* record) {
  FreeNames(record->m_name);
  DBRecordFreeText(&record->m_description);
}

// --- NPC text

void NPCText::Read(NPCText* record, CDataStore* msg) {
  for (uint32_t i = 0; i < NUM_NPCTEXT_OPTIONS; ++i) {
    msg->GetFloat(record->m_weight[i]);
    for (uint32_t t = 0; t < 2; ++t) {
      char* text = ReadOwnedText(msg, DBREC_NPC_TEXT_CHARS, true);
      // Unlike the other kinds, this Read frees what the slot held, so each slot must be null or
      // an owned text on entry; an uninitialised record would free a stray pointer.
      DBRecordFreeText(&record->m_text[i][t]);
      record->m_text[i][t] = text;
    }
    msg->Get32(record->m_language[i]);
    for (uint32_t j = 0; j < 3; ++j) msg->Get32(record->m_emoteDelay[i][j]).Get32(record->m_emoteId[i][j]);
  }
}

void NPCText::Write(const NPCText* record, CDataStore* msg) {
  for (uint32_t i = 0; i < NUM_NPCTEXT_OPTIONS; ++i) {
    msg->PutFloat(record->m_weight[i]);
    PutText(msg, record->m_text[i][0]);
    PutText(msg, record->m_text[i][1]);
    msg->Put32(record->m_language[i]);
    for (uint32_t j = 0; j < 3; ++j) msg->Put32(record->m_emoteDelay[i][j]).Put32(record->m_emoteId[i][j]);
  }
}

void NPCText::Copy(NPCText* dest, const NPCText* source) {
  *dest = *source;
  for (uint32_t i = 0; i < NUM_NPCTEXT_OPTIONS; ++i) {
    // Gives dest its own copy for all sixteen slots, replacing the source pointers that the
    // assignment put there.
    for (uint32_t t = 0; t < 2; ++t) dest->m_text[i][t] = DBRecordDupText(source->m_text[i][t]);
  }
}

void NPCText::Release(NPCText* record) {
  for (uint32_t i = 0; i < NUM_NPCTEXT_OPTIONS; ++i) {
    for (uint32_t t = 0; t < 2; ++t) DBRecordFreeText(&record->m_text[i][t]);
  }
}

// --- Page text

void PageTextCache_C::Read(PageTextCache_C* record, CDataStore* msg) {
  msg->GetString(record->m_text, sizeof(record->m_text));
  msg->Get32(record->m_nextPage);
}

void PageTextCache_C::Write(const PageTextCache_C* record, CDataStore* msg) {
  msg->PutString(record->m_text);
  msg->Put32(record->m_nextPage);
}

void PageTextCache_C::Copy(PageTextCache_C* dest, const PageTextCache_C* source) {
  SStrCopy(dest->m_text, source->m_text, sizeof(dest->m_text));
  dest->m_nextPage = source->m_nextPage;
}

// --- Petition

CGPetition::CGPetition() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }

void CGPetition::Read(CGPetition* record, CDataStore* msg) {
  msg->Get32(record->m_petitionId).Get64(record->m_guid);
  msg->GetString(record->m_title, sizeof(record->m_title));
  msg->GetString(record->m_body, sizeof(record->m_body));
  msg->GetArray32(record->m_values, 8);
  msg->Get16(record->m_value16);
  msg->GetArray32(record->m_values2, 2);
  // Starts from the old count so that the variable has a defined value if the message ends before
  // the count.
  uint32_t count = record->m_nameCount;
  msg->Get32(count);
  // The count comes from the message, so the loop also ends once reading has passed the end of the
  // store. A huge count with two names behind it stops soon after the second.
  for (uint32_t i = 0; i < count && msg->m_read <= msg->m_size; ++i) {
    char skipped[DBREC_PETITION_NAME_CHARS];
    // Surplus names still have to be read to reach m_valueLast. With a count of 12, names 0 to 9
    // are stored, 10 and 11 go to the scratch buffer, and the count kept is 10. With a count of 3,
    // fields 3 to 9 keep their old text.
    msg->GetString(i < DBREC_PETITION_MAX_NAMES ? record->m_names[i] : skipped, DBREC_PETITION_NAME_CHARS);
  }
  // The writer writes as many names as the count says, and there are only ten fields.
  record->m_nameCount = count < DBREC_PETITION_MAX_NAMES ? count : DBREC_PETITION_MAX_NAMES;
  msg->Get32(record->m_valueLast);
}

void CGPetition::Write(const CGPetition* record, CDataStore* msg) {
  msg->Put32(record->m_petitionId).Put64(record->m_guid);
  msg->PutString(record->m_title);
  msg->PutString(record->m_body);
  msg->PutArray32(record->m_values, 8);
  msg->Put16(record->m_value16);
  msg->PutArray32(record->m_values2, 2);
  // m_nameCount is a public field, so it is limited again here. The count written and the number
  // of names written must agree, because Read takes as many names as the count says.
  uint32_t count = record->m_nameCount < DBREC_PETITION_MAX_NAMES ? record->m_nameCount : DBREC_PETITION_MAX_NAMES;
  msg->Put32(count);
  for (uint32_t i = 0; i < count; ++i) msg->PutString(record->m_names[i]);
  msg->Put32(record->m_valueLast);
}

void CGPetition::Copy(CGPetition* dest, const CGPetition* source) {
  dest->m_petitionId = source->m_petitionId;
  dest->m_guid = source->m_guid;
  // The record holds no pointers, so dest may have older contents and needs no Release first.
  SStrCopy(dest->m_title, source->m_title, sizeof(dest->m_title));
  SStrCopy(dest->m_body, source->m_body, sizeof(dest->m_body));
  std::memcpy(dest->m_values, source->m_values, sizeof(dest->m_values));
  dest->m_value16 = source->m_value16;
  std::memcpy(dest->m_values2, source->m_values2, sizeof(dest->m_values2));
  dest->m_valueLast = source->m_valueLast;
  for (uint32_t i = 0; i < DBREC_PETITION_MAX_NAMES; ++i)
    SStrCopy(dest->m_names[i], source->m_names[i], DBREC_PETITION_NAME_CHARS);
  dest->m_nameCount = source->m_nameCount;
}

// --- Item text

void ItemTextCache_C::Read(ItemTextCache_C* record, CDataStore* msg) {
  msg->GetString(record->m_text, sizeof(record->m_text));
}

void ItemTextCache_C::Write(const ItemTextCache_C* record, CDataStore* msg) { msg->PutString(record->m_text); }

void ItemTextCache_C::Copy(ItemTextCache_C* dest, const ItemTextCache_C* source) {
  std::memcpy(dest->m_text, source->m_text, sizeof(dest->m_text));
}
