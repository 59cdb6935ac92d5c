// What the guild's files share: the active player and players by GUID, the refusal
// of malformed bodies and the cached guild records. Main thread only.
#pragma once

#include <cstdint>

#include "Base/CDataStore.h"
#include "DBCacheInstances.h"
#include "DBGuildRecord.h"
#include "Net/Opcodes.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectMgrClient.h"

inline CGPlayer_C* GuildPlayerByGuid(uint64_t guid) {
  CGObject_C* object = ClntObjMgrFindObject(guid);
  return object && object->IsA(TYPEMASK_PLAYER) ? static_cast<CGPlayer_C*>(object) : nullptr;
}

inline CGPlayer_C* GuildActivePlayer() { return GuildPlayerByGuid(ClntObjMgrGetActivePlayer()); }

// A message the server cut short, or whose texts do not fit their fields, is
// dropped whole.
inline bool GuildMessageRefused(NETMESSAGE msgId, CDataStore* msg) {
  if (msg->m_read <= msg->m_size) return false;
  ObjectClientLogProtocol("guild message %u: malformed body dropped", uint32_t(msgId));
  msg->m_read = msg->m_size;
  return true;
}

inline GuildStats_C* GuildCachedRecord(uint32_t guildId) {
  return guildId ? g_guildCache.GetRecord(int32_t(guildId), nullptr, nullptr, 0) : nullptr;
}
