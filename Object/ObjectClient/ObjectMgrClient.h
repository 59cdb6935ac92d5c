// The client object manager: the mirror of every world object the server has told
// the client about, keyed by 64-bit GUID. It creates objects by type from the object
// heaps, applies the object-update messages, forgets objects that leave sight (they
// wait to be revived or freed, one per creation of the same type) and knows the
// active player.
//
// Code keeps GUIDs, never object pointers across messages, and asks
// ClntObjMgrObjectPtr each time. While a block is applied, lookups follow the
// dereference rule: during a class-P object's block only that object; during a
// class-O object's block that object and any class-P object.
//
// Server data never reaches an assertion: a malformed or inconsistent update message
// is dropped from the failing block on (what was applied stays), with one line in
// "connection.log". Broken calling rules of the program are fatal.
//
// Threads: main thread only (the handlers run from the message dispatch).
#pragma once

#include <cstdint>

#include "Net/Opcodes.h"

class CDataStore;
class CGObject_C;
class CGPlayer_C;
class NetClient;
struct CClientObjectManager;

// Type ids.
#define ID_OBJECT 0u
#define ID_ITEM 1u
#define ID_CONTAINER 2u
#define ID_UNIT 3u
#define ID_PLAYER 4u
#define ID_GAMEOBJECT 5u
#define ID_DYNAMICOBJECT 6u
#define ID_CORPSE 7u

// Largest inflated size of a compressed update; larger declarations are refused.
#define OBJECT_UPDATE_MAX_INFLATED (4u * 1024u * 1024u)

// Class P GUIDs: the top four bits of the high word are 6 or 8.
inline bool ObjectGuidIsClassP(uint64_t guid) {
  uint32_t top = uint32_t(guid >> 60);
  return top == 6 || top == 8;
}

// First time: the seven heaps; every time: the field tables and "ObjUsage".
void ClntObjMgrInitialize();
// Frees every per-type handler and removes "ObjUsage". The heaps stay.
void ClntObjMgrShutdown();
CClientObjectManager* ClntObjMgrCreate(uintptr_t createFlag, uint32_t value);
// The manager must be empty (ClntObjMgrFreeAllObjects).
void ClntObjMgrDestroy(CClientObjectManager* manager);
// Makes a manager current; returns the previous current connection.
NetClient* ClntObjMgrSetCurrent(CClientObjectManager* manager);
CClientObjectManager* ClntObjMgrGetCurrent();
NetClient* ClntObjMgrSetConnection(NetClient* connection);
// The current manager's world connection; null without a manager or connection.
NetClient* ClntObjMgrGetConnection();
// Sends a finished message on the current manager's world connection (dropped
// when there is no manager or connection).
void ClntObjMgrSend(CDataStore* msg);
// The three message handlers on the current manager's connection.
void ClntObjMgrRegisterHandlers();
// Frees every object of the current manager and clears the handlers.
CClientObjectManager* ClntObjMgrFreeAllObjects();
uint32_t ClntObjMgrGetMapID();
void ClntObjMgrSetMapID(uint32_t id);
uintptr_t ClntObjMgrGetCreateFlag();
void* ClntObjMgrGetMovementGlobals();
void ClntObjMgrSetMovementGlobals(void* globals);

// Lookup with the dereference rule; an illegal lookup returns null (logged once).
CGObject_C* ClntObjMgrObjectPtr(uint64_t guid, const char* file, int32_t line);
CGObject_C* ClntObjMgrFindObject(uint64_t guid);
uint64_t ClntObjMgrGetActivePlayer();
// The active player's GUID while its object is in the manager and may be looked up
// (the dereference rule), else 0; 0 without a current manager. For code that runs
// outside the world too.
uint64_t ClntObjMgrGetActivePlayerIfPresent();
// Its object by the same look-up, null when the GUID above would be 0.
CGObject_C* ClntObjMgrGetActivePlayerObjectIfPresent();
// The active player's object, null while it is not in the manager; the checked form
// looks it up under the dereference rule, as ClntObjMgrObjectPtr does.
CGPlayer_C* ClntObjMgrGetActivePlayerObject();
CGPlayer_C* ClntObjMgrGetActivePlayerObjectChecked();
// Calls back for every visible object in list order; 0 when a call returned 0.
typedef int32_t (*OBJECTENUMPROC)(uint64_t guid, void* userData);
int32_t ClntObjMgrEnumObjects(OBJECTENUMPROC callback, void* userData);
// The same walk handing over the objects themselves, for the per-frame passes that would
// otherwise find each one again by its GUID; the callback frees no object.
typedef int32_t (*OBJECTPTRENUMPROC)(CGObject_C* object, void* userData);
int32_t ClntObjMgrEnumObjectPtrs(OBJECTPTRENUMPROC callback, void* userData);

void ClntObjMgrRemoveFromVisibleList(uint64_t guid);
void ClntObjMgrAddToVisibleList(uint64_t guid);
void ClntObjMgrLockObject(uint64_t guid);
void ClntObjMgrUnlockObject(uint64_t guid);
CGObject_C* ClntObjMgrRememberObject(uint64_t guid);
void ClntObjMgrForgetObject(uint64_t guid);

// Counts for "ObjUsage": active, visible, waiting.
void ClntObjMgrGetCounts(uint32_t* active, uint32_t* visible, uint32_t* waiting);
int32_t ClntObjMgrObjUsage(const char* command, const char* arguments);

// The message handlers (registered by ClntObjMgrRegisterHandlers).
int32_t ClntObjMgrOnUpdateObject(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t ClntObjMgrOnCompressedUpdateObject(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t ClntObjMgrOnDestroyObject(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
