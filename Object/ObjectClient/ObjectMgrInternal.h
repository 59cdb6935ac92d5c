// Inner parts of the object manager shared by its files.
#pragma once

#include <cstdint>

#include "CGObject_C.h"
#include "ObjectFields.h"

class NetClient;
struct CMovementInit;

// GUID-keyed table chained through CGObject_C::m_hashNext (bucket = low word & mask).
struct CObjectTable {
  CGObject_C** m_buckets = nullptr;
  uint32_t m_mask = 0;
  uint32_t m_count = 0;
  ~CObjectTable();
  void Insert(CGObject_C* object, uint64_t guid);
  CGObject_C* Find(uint64_t guid) const;
  bool Remove(CGObject_C* object, uint64_t guid);
  CGObject_C* Any() const;
};

// Counts the objects taken out of any GUID table: an object found by GUID is the one
// found again while the count is unchanged.
uint32_t ClntObjMgrTableRemovals();

struct CClientObjectManager {
  CObjectTable m_active;
  CObjectTable m_waiting;
  CGObjectListA m_waitingLists[NUM_CLIENT_OBJECT_TYPES];
  CGObjectListA m_visible;
  CGObjectListB m_reenable;
  uint64_t m_currentUpdate = 0;
  uint64_t m_activePlayer = 0;
  uintptr_t m_createFlag = 0;
  uint32_t m_mapId = 0;
  NetClient* m_connection = nullptr;
  void* m_movementGlobals = nullptr;
  uint32_t m_visibleCount = 0;
};

CClientObjectManager* ClntObjMgrCurrentChecked();
CGObject_C* ClntObjMgrGetOrRevive(uint64_t guid, bool* revived);
// Memory for a new object with its blocks set up (data zeroed, GUID and type mask
// written); null when the heap is exhausted.
CGObject_C* ClntObjMgrAllocObject(uint64_t guid, uint32_t typeId, OBJECTSTORAGE* storage);
CGObject_C* ClntObjMgrConstructObject(void* memory, const OBJECTSTORAGE& storage, uint32_t time,
                                      const CMovementInit& init);
void ClntObjMgrFreeObject(CGObject_C* object);
// Gives back the memory of an object refused before construction.
void ClntObjMgrFreeUnconstructed(void* memory, const OBJECTSTORAGE& storage);
// Inserts a constructed object into the active table and the visible list.
void ClntObjMgrInsertNew(CGObject_C* object);
// "Creating", "Forgetting", "Remembering" lines.
void ClntObjMgrSysMsg(const char* verb, uint32_t typeId);
