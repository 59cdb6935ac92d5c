// The client's eleven record caches, the handlers of the server messages that fill
// them, and their start-up and teardown.
//
// The caches are globals constructed before the program's entry point, in the order
// below, and destroyed at normal exit in the reverse order; each persistent cache
// writes its file from its destructor. Main thread only.
#pragma once

#include <cstdint>

#include "BTPLHashKey.h"
#include "DBCache.h"
#include "DBCacheNet.h"
#include "DBGuildRecord.h"
#include "DBNameRecords.h"
#include "DBQuestRecord.h"
#include "DBServerRecords.h"

class CDataStore;

typedef DBCache<CreatureStats_C, int, HASHKEY_INT> CreatureStatsCache;
typedef DBCache<GameObjectStats_C, int, HASHKEY_INT> GameObjectStatsCache;
typedef DBCache<ItemStats_C, int, HASHKEY_INT> ItemStatsCache;
typedef DBCache<NPCText, int, HASHKEY_INT> NPCTextCache;
typedef DBCache<NameCache, unsigned long long, CHashKeyGUID> NameRecordCache;
typedef DBCache<GuildStats_C, int, HASHKEY_INT> GuildStatsCache;
typedef DBCache<QuestCache, int, HASHKEY_INT> QuestRecordCache;
typedef DBCache<PageTextCache_C, int, HASHKEY_INT> PageTextCache;
typedef DBCache<PetNameCache, int, HASHKEY_INT> PetNameRecordCache;
typedef DBCache<CGPetition, int, HASHKEY_INT> PetitionCache;
typedef DBCache<ItemTextCache_C, int, HASHKEY_INT> ItemTextCache;

extern CreatureStatsCache g_creatureCache;
extern GameObjectStatsCache g_gameObjectCache;
extern ItemStatsCache g_itemCache;
extern NPCTextCache g_npcTextCache;
extern NameRecordCache g_nameCache;
extern GuildStatsCache g_guildCache;
extern QuestRecordCache g_questCache;
extern PageTextCache g_pageTextCache;
extern PetNameRecordCache g_petNameCache;
extern PetitionCache g_petitionCache;
extern ItemTextCache g_itemTextCache;

// Game start, once the client connection exists: registers the twelve answer
// handlers (null parameter) through DBCacheNet.h.
void DBCache_RegisterHandlers();
// Game start, after the handlers: DBCache_LoadAll.
void DBCacheInitialize();
// LoadFile of every cache in the order above (the non-persistent ones do nothing).
void DBCache_LoadAll();
// Game teardown: removes the twelve handlers in the same order.
void DBCache_UnregisterHandlers();
// Game teardown, after the handlers: nothing (the caches keep their records).
void DBCacheDestroy();

// The answer handlers; each reads its message (positioned after the opcode) and returns 1.
int32_t CreatureQueryResponseHandler(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t GameObjectQueryResponseHandler(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t ItemQuerySingleResponseHandler(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t ItemQueryMultipleResponseHandler(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t NPCTextUpdateHandler(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
// The name, guild, quest, pet-name and petition answers carry their own key; an empty
// name or title (a petition id of 0 or below: petition -id) means not found.
int32_t NameQueryResponseHandler(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t GuildQueryResponseHandler(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t QuestQueryResponseHandler(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t PageTextQueryResponseHandler(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t PetNameQueryResponseHandler(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t PetitionQueryResponseHandler(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t ItemTextQueryResponseHandler(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
