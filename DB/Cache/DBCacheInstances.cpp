/*
 * Defines the global record caches and hands them the server's answers. One table pairs answer
 * opcodes with handlers, and both registration and removal walk it. Some handlers leave the whole
 * message to the cache's HandleResponse; the others read a record into a local and pass it to
 * Deliver, which chooses between not found, malformed and stored. The hooks of DBCacheNet must be
 * installed before registration, or it silently does nothing.
 */
#include "DBCacheInstances.h"

#include <cstring>

#include "Base/CDataStore.h"
#include "Net/Opcodes.h"

// Defined in table order, so destroyed (and saved) in the reverse order.
CreatureStatsCache g_creatureCache(DBCacheTag('K', 'M', 'O', 'B'), "creaturecache.kdb", CMSG_CREATURE_QUERY, 0, true,
                                   true);
GameObjectStatsCache g_gameObjectCache(DBCacheTag('K', 'G', 'O', 'B'), "gameobjectcache.kdb", CMSG_GAMEOBJECT_QUERY, 0,
                                       true, true);
// The one cache with a second query opcode; the others pass 0 there. Its two answer opcodes have
// separate handlers below.
ItemStatsCache g_itemCache(DBCacheTag('K', 'I', 'D', 'B'), "itemcache.kdb", CMSG_ITEM_QUERY_SINGLE,
                           CMSG_ITEM_QUERY_MULTIPLE, true, true);
NPCTextCache g_npcTextCache(DBCacheTag('K', 'N', 'P', 'C'), "npccache.kdb", CMSG_NPC_TEXT_QUERY, 0, true, true);
NameRecordCache g_nameCache(DBCacheTag('K', 'N', 'A', 'M'), "namecache.kdb", CMSG_NAME_QUERY, 0, false, false);
GuildStatsCache g_guildCache(DBCacheTag('K', 'G', 'L', 'D'), "guildcache.kdb", CMSG_GUILD_QUERY, 0, false, false);
QuestRecordCache g_questCache(DBCacheTag('K', 'Q', 'S', 'T'), "questcache.kdb", CMSG_QUEST_QUERY, 0, false, true);
PageTextCache g_pageTextCache(DBCacheTag('K', 'P', 'T', 'X'), "pagetextcache.kdb", CMSG_PAGE_TEXT_QUERY, 0, true, true);
PetNameRecordCache g_petNameCache(DBCacheTag('K', 'P', 'N', 'M'), "petnamecache.kdb", CMSG_PET_NAME_QUERY, 0, true,
                                  false);
PetitionCache g_petitionCache(DBCacheTag('K', 'P', 'T', 'N'), "petitioncache.kdb", CMSG_PETITION_QUERY, 0, true, false);
ItemTextCache g_itemTextCache(DBCacheTag('K', 'I', 'T', 'X'), "itemtextcaxhe.kdb", CMSG_ITEM_TEXT_QUERY, 0, true, true);

namespace {

// A read position beyond the size means the message ended before its record did. Equality passes,
// since the message was then used up exactly.
bool Overread(const CDataStore* msg) { return msg->m_read > msg->m_size; }

// The common end of the handlers that read their record themselves: not found when
// the server said so, dropped when the record did not read whole, else stored.
template <class CACHE, class KEY>
void Deliver(CACHE* cache, const typename CACHE::Record* record, KEY key, bool found, const CDataStore* msg) {
  // The not-found test comes first, so a message cut off so early that its name stayed empty
  // counts as not found, not as malformed.
  if (!found) {
    cache->RecordNotFound(key);
  } else if (Overread(msg)) {
    cache->AnswerMalformed(key);
  } else {
    cache->AddRecord(record, key);
  }
}

struct HANDLERROW {
  NETMESSAGE opcode;
  DBCACHEMSGHANDLER handler;
};

// Twelve rows serve eleven caches, because the item cache takes two kinds of answer.
const HANDLERROW s_handlers[] = {
    {SMSG_CREATURE_QUERY_RESPONSE, CreatureQueryResponseHandler},
    {SMSG_GAMEOBJECT_QUERY_RESPONSE, GameObjectQueryResponseHandler},
    {SMSG_ITEM_QUERY_SINGLE_RESPONSE, ItemQuerySingleResponseHandler},
    {SMSG_ITEM_QUERY_MULTIPLE_RESPONSE, ItemQueryMultipleResponseHandler},
    {SMSG_NPC_TEXT_UPDATE, NPCTextUpdateHandler},
    {SMSG_NAME_QUERY_RESPONSE, NameQueryResponseHandler},
    {SMSG_GUILD_QUERY_RESPONSE, GuildQueryResponseHandler},
    {SMSG_QUEST_QUERY_RESPONSE, QuestQueryResponseHandler},
    {SMSG_PAGE_TEXT_QUERY_RESPONSE, PageTextQueryResponseHandler},
    {SMSG_PET_NAME_QUERY_RESPONSE, PetNameQueryResponseHandler},
    {SMSG_PETITION_QUERY_RESPONSE, PetitionQueryResponseHandler},
    {SMSG_ITEM_TEXT_QUERY_RESPONSE, ItemTextQueryResponseHandler},
};

}  // namespace

// The parameter can be null because the handlers ignore it and reach their caches as globals.
void DBCache_RegisterHandlers() {
  for (const HANDLERROW& row : s_handlers) DBCacheSetMessageHandler(row.opcode, row.handler, nullptr);
}

void DBCacheInitialize() { DBCache_LoadAll(); }

void DBCache_LoadAll() {
  g_creatureCache.LoadFile();
  g_gameObjectCache.LoadFile();
  g_itemCache.LoadFile();
  g_npcTextCache.LoadFile();
  g_nameCache.LoadFile();
  g_guildCache.LoadFile();
  g_questCache.LoadFile();
  g_pageTextCache.LoadFile();
  g_petNameCache.LoadFile();
  g_petitionCache.LoadFile();
  g_itemTextCache.LoadFile();
}

void DBCache_UnregisterHandlers() {
  for (const HANDLERROW& row : s_handlers) DBCacheClearMessageHandler(row.opcode);
}

void DBCacheDestroy() {}

int32_t CreatureQueryResponseHandler(void*, NETMESSAGE, uint32_t, CDataStore* msg) {
  g_creatureCache.HandleResponse(msg, true);
  return 1;
}

int32_t GameObjectQueryResponseHandler(void*, NETMESSAGE, uint32_t, CDataStore* msg) {
  g_gameObjectCache.HandleResponse(msg, true);
  return 1;
}

int32_t ItemQuerySingleResponseHandler(void*, NETMESSAGE, uint32_t, CDataStore* msg) {
  g_itemCache.HandleResponse(msg, true);
  return 1;
}

int32_t ItemQueryMultipleResponseHandler(void*, NETMESSAGE, uint32_t, CDataStore* msg) {
  // False goes with the multiple-item answer; the other HandleResponse calls pass true.
  g_itemCache.HandleResponse(msg, false);
  return 1;
}

int32_t NPCTextUpdateHandler(void*, NETMESSAGE, uint32_t, CDataStore* msg) {
  g_npcTextCache.HandleResponse(msg, true);
  return 1;
}

int32_t NameQueryResponseHandler(void*, NETMESSAGE, uint32_t, CDataStore* msg) {
  // The answer has no extra byte; it stays 0.
  NameCache record;
  std::memset(&record, 0, sizeof(record));
  // Read by hand and not with NameCache::Read, which also takes the extra byte: on a message that
  // ends after the class, that read would pass the end and the answer would be dropped as
  // malformed.
  msg->Get64(record.m_guid);
  msg->GetString(record.m_name, sizeof(record.m_name));
  msg->Get32(record.m_race).Get32(record.m_sex).Get32(record.m_class);
  unsigned long long guid = record.m_guid;
  // The record is delivered first, so SetNoSave below applies to a name just added. Its test looks
  // at the top four bits of the GUID: 0x9000000500001234 shifted right by 32 is 0x90000005, masked
  // 0x90000000, a match.
  Deliver(&g_nameCache, &record, guid, record.m_name[0] != '\0', msg);
  // Names of this GUID kind are not kept between runs.
  if (record.m_name[0] && !Overread(msg) && ((guid >> 32) & 0xF0000000u) == 0x90000000u) g_nameCache.SetNoSave(guid);
  return 1;
}

int32_t GuildQueryResponseHandler(void*, NETMESSAGE, uint32_t, CDataStore* msg) {
  GuildStats_C record;
  std::memset(&record, 0, sizeof(record));
  GuildStats_C::Read(&record, msg);
  // GuildCacheGetEmblem casts the unsigned id to the int key in the same way, so question and
  // answer meet on one key even for ids above 0x7FFFFFFF.
  Deliver(&g_guildCache, &record, static_cast<int>(record.m_guildId), record.m_name[0] != '\0', msg);
  return 1;
}

int32_t QuestQueryResponseHandler(void*, NETMESSAGE, uint32_t, CDataStore* msg) {
  // No memset here: the constructor has already zeroed the record and set the reward and choice
  // counts to 1, which clearing it again would lose.
  QuestCache record;
  QuestCache::Read(&record, msg);
  Deliver(&g_questCache, &record, record.m_questId, record.m_title[0] != '\0', msg);
  return 1;
}

int32_t PageTextQueryResponseHandler(void*, NETMESSAGE, uint32_t, CDataStore* msg) {
  g_pageTextCache.HandleResponse(msg, true);
  return 1;
}

int32_t PetNameQueryResponseHandler(void*, NETMESSAGE, uint32_t, CDataStore* msg) {
  PetNameCache record;
  std::memset(&record, 0, sizeof(record));
  PetNameCache::Read(&record, msg);
  Deliver(&g_petNameCache, &record, static_cast<int>(record.m_petNumber), record.m_name[0] != '\0', msg);
  return 1;
}

int32_t PetitionQueryResponseHandler(void*, NETMESSAGE, uint32_t, CDataStore* msg) {
  CGPetition record;
  CGPetition::Read(&record, msg);
  // The sign tells found from not found: 57 is petition 57, while -57 (0xFFFFFFC7) gives the key 0
  // - 0xFFFFFFC7 = 57 and reports that petition as not found.
  bool found = record.m_petitionId > 0;
  // Negated without overflow: an id of INT32_MIN names no petition anyone asked for.
  int key = found ? record.m_petitionId : static_cast<int>(0u - static_cast<uint32_t>(record.m_petitionId));
  Deliver(&g_petitionCache, &record, key, found, msg);
  return 1;
}

int32_t ItemTextQueryResponseHandler(void*, NETMESSAGE, uint32_t, CDataStore* msg) {
  g_itemTextCache.HandleResponse(msg, true);
  return 1;
}
