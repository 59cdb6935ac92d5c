/*
 * Keeps one file-wide copy of the connection functions and forwards sends and handler registration
 * through it, testing each pointer first so that a missing one turns the call into a no-op.
 */
#include "DBCacheNet.h"

namespace {

DBCACHEHOOKS s_netFuncs = {nullptr, nullptr, nullptr};

}  // namespace

void DBCacheSetHooks(const DBCACHEHOOKS* hooks) { s_netFuncs = hooks ? *hooks : DBCACHEHOOKS{}; }

const DBCACHEHOOKS& DBCacheHooks() { return s_netFuncs; }

int32_t DBCacheSendMessage(CDataStore* msg) { return s_netFuncs.sendMessage ? s_netFuncs.sendMessage(msg) : 0; }

void DBCacheSetMessageHandler(NETMESSAGE msgId, DBCACHEMSGHANDLER handler, void* param) {
  if (s_netFuncs.setMessageHandler) s_netFuncs.setMessageHandler(msgId, handler, param);
}

void DBCacheClearMessageHandler(NETMESSAGE msgId) {
  if (s_netFuncs.clearMessageHandler) s_netFuncs.clearMessageHandler(msgId);
}
