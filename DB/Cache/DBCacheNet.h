// DBCacheNet: the record caches' link to the world connection. The caches send
// their query messages and register their answer handlers through three functions
// that the program installs; until it does, queries are dropped (as they are
// without a connection) and registration does nothing.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "Net/Opcodes.h"

class CDataStore;

// A message handler, of the message layer's MESSAGE_HANDLER form (Net/NetClient.h),
// so the client services can register these directly: (parameter, opcode, time the
// message was queued, message read from just after its opcode) -> 1 when handled.
typedef int32_t (*DBCACHEMSGHANDLER)(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);

struct DBCACHEHOOKS {
  // Sends a finalised message that begins with its 32-bit opcode; 0 when nothing
  // was sent. The caches ignore the result.
  int32_t (*sendMessage)(CDataStore* msg);
  // Registers the handler and its parameter for a server opcode.
  void (*setMessageHandler)(NETMESSAGE msgId, DBCACHEMSGHANDLER handler, void* param);
  // Removes the handler of a server opcode.
  void (*clearMessageHandler)(NETMESSAGE msgId);
};

// Installs the functions (copied; a null pointer or null members remove them).
void DBCacheSetHooks(const DBCACHEHOOKS* hooks);
const DBCACHEHOOKS& DBCacheHooks();

// Hands a finalised message to the installed send function; 0 without one.
int32_t DBCacheSendMessage(CDataStore* msg);
// Registers or removes a handler through the installed functions; nothing without them.
void DBCacheSetMessageHandler(NETMESSAGE msgId, DBCACHEMSGHANDLER handler, void* param);
void DBCacheClearMessageHandler(NETMESSAGE msgId);
