#include "ClientServices/ClientCacheLink.h"

#include "ClientServices/ClientServices.h"
#include "DBCacheNet.h"

namespace {

void CacheSetHandler(NETMESSAGE msgId, DBCACHEMSGHANDLER handler, void* param) {
  if (ClientServices_GetCurrentConnection()) ClientServices_SetMessageHandler(msgId, handler, param);
}

void CacheClearHandler(NETMESSAGE msgId) {
  if (ClientServices_GetCurrentConnection()) ClientServices_ClearMessageHandler(msgId);
}

}  // namespace

const DBCACHEHOOKS* ClientServicesCacheHooks() {
  static const DBCACHEHOOKS s_hooks = {ClientServices_SendMessage, CacheSetHandler, CacheClearHandler};
  return &s_hooks;
}
