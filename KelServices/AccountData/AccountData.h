// Account data: settings files (configuration, key bindings, macros, the interface
// layout, chat settings) kept both under the per-user "KTF\Account" folder and on
// the world server, so that they follow the account. On entering the world the
// server sends the MD5 of each of its copies; each file is then uploaded,
// downloaded or left alone. The game interface reads and writes these files only
// through here: a read waits until the server's copy is in, and a written file is
// uploaded 30 s after the last write (or at logout).
//
// Threads: the main thread (message handlers and the save timer run there).
#pragma once

#include <cstdint>

#include "Evt/EvtApi.h"
#include "Net/NetClient.h"
#include "Os/OsFile.h"

class CDataStore;

#define NUM_ACCOUNT_DATA_TYPES 5
#define ACCOUNT_DATA_SAVE_DELAY_MS 30000u
#define ACCOUNT_DATA_MAX_SIZE (8u << 20)  // the largest world message

// Gets the type's local file (types that have one) and its cache file; a missing or
// unopened file is null.
typedef void (*ACCOUNTDATALOADPROC)(HOSFILE localFile, HOSFILE cacheFile, void* param);
typedef void (*ACCOUNTDATASAVEPROC)(HOSFILE localFile, HOSFILE cacheFile, void* param);

struct ACCOUNT_DATA_TYPE {
  uint8_t accountWide;    // 1: in the account's folder; 0: in the current character's
  const char* localFile;  // a second file handed to the users, or null
  const char* cacheFile;  // the file kept in step with the server
  uint8_t pending;        // the server's MD5s or copy are awaited: reads wait, writes are dropped
  ACCOUNTDATALOADPROC loadCallback;
  void* loadParam;
  uint32_t saveTimer;
  uint8_t cache_md5[16];  // of the content both sides last agreed on
};
extern ACCOUNT_DATA_TYPE s_accountData[NUM_ACCOUNT_DATA_TYPES];

// When the world is entered: every type pending, cache.md5 read, the handlers of
// SMSG_ACCOUNT_DATA_MD5 and SMSG_UPDATE_ACCOUNT_DATA registered.
void AccountDataInitialize();
// When the world is left: save timers killed without saving, handlers cleared.
void AccountDataShutdown();
// Before the logout request: every running save timer runs at once.
void AccountDataFlush();
void AccountDataLoad(uint32_t type, ACCOUNTDATALOADPROC callback, void* param);
void AccountDataSave(uint32_t type, ACCOUNTDATASAVEPROC callback, void* param);

int32_t AccountDataHandleMd5(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t AccountDataHandleUpdate(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t SaveTimerHandler(const EVENT_DATA_TIMER* data, uintptr_t param);

// The timer functions of the save timers (EventAddTimer and EventKillTimer unless
// set; null restores them), so that tests run the clock.
typedef uint32_t (*ACCOUNTDATATIMERADD)(uint32_t delayMs, EVENTTIMERFUNC handler, uintptr_t param);
typedef void (*ACCOUNTDATATIMERKILL)(uint32_t timerId, const void* handler, const char* name);
void AccountDataSetTimerFunctions(ACCOUNTDATATIMERADD add, ACCOUNTDATATIMERKILL kill);
