/*
 * Consumes the quest messages without acting on them: the message handlers move the read position
 * to the end and return 1, so msg must not be null, while the other two functions return
 * constants.
 */
#include "PlayerQuest.h"

#include "Base/CDataStore.h"

int32_t PlayerOnQuestGiverMessage(void*, NETMESSAGE, uint32_t, CDataStore* msg) {
  msg->m_read = msg->m_size;
  return 1;
}

int32_t PlayerOnQuestUpdate(void*, NETMESSAGE, uint32_t, CDataStore* msg) {
  msg->m_read = msg->m_size;
  return 1;
}

int32_t PlayerOnQuestConfirmAccept(void*, NETMESSAGE, uint32_t, CDataStore* msg) {
  msg->m_read = msg->m_size;
  return 1;
}

int32_t PlayerOnQuestLogChanged(uint64_t, uint32_t, uint32_t, const void*, void*) { return 1; }

int32_t PlayerShowQuestItemProgress(const QuestCache*, uint32_t, uint32_t) { return 0; }
