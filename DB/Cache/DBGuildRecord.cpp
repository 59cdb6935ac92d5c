/*
 * Serialises the guild record and answers emblem questions from the guild cache. Read and Write
 * walk the fields in one shared order with no tags or counts between them, so a change to one
 * needs the same change in the other. GuildCacheGetEmblem works on top of g_guildCache, whose
 * records arrive through the guild answer handler.
 */
#include "DBGuildRecord.h"

#include "Base/CDataStore.h"
#include "DBCacheInstances.h"
#include "SErr.h"

void GuildStats_C::Read(GuildStats_C* record, CDataStore* msg) {
  BRASK_VALIDATE(msg, "msg");
  msg->Get32(record->m_guildId);
  msg->GetString(record->m_name, sizeof(record->m_name));
  for (auto& rank : record->m_rankNames) msg->GetString(rank, sizeof(rank));
  msg->Get32(record->m_emblemStyle).Get32(record->m_emblemColor).Get32(record->m_borderStyle);
  msg->Get32(record->m_borderColor).Get32(record->m_backgroundColor);
}

void GuildStats_C::Write(const GuildStats_C* record, CDataStore* msg) {
  BRASK_VALIDATE(msg, "msg");
  msg->Put32(record->m_guildId);
  msg->PutString(record->m_name);
  for (const auto& rank : record->m_rankNames) msg->PutString(rank);
  msg->Put32(record->m_emblemStyle).Put32(record->m_emblemColor).Put32(record->m_borderStyle);
  msg->Put32(record->m_borderColor).Put32(record->m_backgroundColor);
}

void GuildStats_C::Copy(GuildStats_C* dest, const GuildStats_C* source) { *dest = *source; }

bool GuildCacheGetEmblem(uint64_t guid, uint32_t guildId, GUILDEMBLEMCALLBACK callback, int32_t* emblemStyle,
                         int32_t* emblemColor, int32_t* borderStyle, int32_t* borderColor, int32_t* backgroundColor) {
  const GuildStats_C* record = g_guildCache.GetRecord(static_cast<int>(guildId), &guid, callback, 0);
  // The five pointers are written without a test, so none may be null.
  int32_t* outputs[5] = {emblemStyle, emblemColor, borderStyle, borderColor, backgroundColor};
  for (int32_t* output : outputs) *output = -1;
  if (!record) return false;
  const int32_t values[5] = {record->m_emblemStyle, record->m_emblemColor, record->m_borderStyle, record->m_borderColor,
                             record->m_backgroundColor};
  // All five values are checked before one is copied, so the caller gets a whole design or five
  // times -1, never a mixture. The order of values must match that of outputs.
  for (int32_t value : values) {
    if (value == -1) return false;
  }
  for (uint32_t i = 0; i < 5; ++i) *outputs[i] = values[i];
  return true;
}

uint32_t GuildTabardCreationCost() { return 100000; }
