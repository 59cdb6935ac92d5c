/*
 * Keeps the client's objects from allocation to freeing, indexed by GUID in chained hash tables. A
 * new object enters the active table and the visible list. Forgetting it disables it and moves it
 * to the waiting table and to a list for its type, from which it is either revived under the same
 * GUID or freed when another object of that type is allocated. The functions share one current
 * manager, which must be set before objects are created, forgotten or enumerated, while the object
 * heaps are shared between managers.
 */
#include "ObjectMgrClient.h"

#include <cstddef>
#include <cstring>
#include <new>

#include "Base/Activity.h"
#include "ConsoleCommand.h"
#include "ConsoleOutput.h"
#include "Net/NetClient.h"
#include "ObjectAlloc.h"
#include "ObjectClasses.h"
#include "ObjectClientServices.h"
#include "ObjectMgrInternal.h"
#include "ObjectMirror.h"
#include "SErr.h"
#include "SMem.h"
#include "Services/SysMsg/SysMsg.h"

namespace {

CClientObjectManager* s_curMgr;
uint32_t s_heapIds[NUM_CLIENT_OBJECT_TYPES];
bool s_heapsCreated;
// Not reset here, so one report is made however many illegal look-ups follow.
bool s_illegalReported;
// Counts removals from the active and waiting tables alike, so moving an object between them
// counts too.
uint32_t s_tableRemovals;

// Entry 0 stays unused: heaps start at type 1 and ClntObjMgrAllocObject validates against type 0.
const uint32_t s_objectsPerBlock[NUM_CLIENT_OBJECT_TYPES] = {0, 256, 32, 64, 64, 64, 32, 32};
const char* const s_classNames[NUM_CLIENT_OBJECT_TYPES] = {"CGObject_C",        "CGItem_C",   "CGContainer_C",
                                                           "CGUnit_C",          "CGPlayer_C", "CGGameObject_C",
                                                           "CGDynamicObject_C", "CGCorpse_C"};
const char* const s_nouns[NUM_CLIENT_OBJECT_TYPES] = {"object", "item",        "container",      "unit",
                                                      "player", "game object", "dynamic object", "corpse"};

// Rounds up to a multiple of 8: 100 becomes 107, and clearing the low three bits gives 104.
uint32_t Align8(uint32_t n) { return (n + 7u) & ~7u; }

// Objects are built at the start of their heap elements, one element after another
// in a block whose start the C library aligns for any type: an element size that is
// a multiple of the strictest alignment keeps every object aligned for its class.
constexpr uint32_t kElementAlign = alignof(std::max_align_t);
static_assert(alignof(CGItem_C) <= kElementAlign && alignof(CGContainer_C) <= kElementAlign &&
                  alignof(CGUnit_C) <= kElementAlign && alignof(CGPlayer_C) <= kElementAlign &&
                  alignof(CGGameObject_C) <= kElementAlign && alignof(CGDynamicObject_C) <= kElementAlign &&
                  alignof(CGCorpse_C) <= kElementAlign,
              "an object class needs more alignment than the heap elements have");

// One element holds the class, then its field words, then its mirror words, 4 bytes a word.
// ClntObjMgrAllocObject lays memory out in the same order, so the two must change together.
uint32_t ElementSize(uint32_t typeId, bool activePlayer) {
  uint32_t bytes = Align8(ObjectClassSize(typeId)) + 4 * ObjectTotalFields(typeId, activePlayer) +
                   4 * MirrorWords(typeId, activePlayer);
  // With an alignment of 16, 1000 bytes become 1015 / 16 = 63 whole units, or 1008 bytes.
  return (bytes + kElementAlign - 1) / kElementAlign * kElementAlign;
}

// Buckets are chosen by the low half of the GUID alone; GUIDs that differ only in the high half
// share a bucket, which is why Find compares the full value.
uint32_t Low(uint64_t guid) { return uint32_t(guid); }

}  // namespace

// ---- the GUID table ----

CObjectTable::~CObjectTable() {
  // The table owns its bucket array but not the objects chained in it.
  if (m_buckets) SMemFree(m_buckets, __FILE__, __LINE__);
}

// Duplicates are not looked for: the caller must know that neither the object nor its GUID is in
// the table already. The object carries its own chain link, so it can be in one table at a time.
void CObjectTable::Insert(CGObject_C* object, uint64_t guid) {
  // At most one object a bucket on average: a look-up mostly reads one object.
  if (!m_buckets || m_count > m_mask) {
    // Sizes stay powers of two so that size - 1 works as a bit mask. The 65th insertion finds
    // count 64 above mask 63 and doubles the array to 128.
    uint32_t size = m_buckets ? (m_mask + 1) * 2 : 64;
    auto* buckets = static_cast<CGObject_C**>(SMemAlloc(size * sizeof(CGObject_C*), __FILE__, __LINE__));
    memset(buckets, 0, size * sizeof(CGObject_C*));
    for (uint32_t b = 0; m_buckets && b <= m_mask; ++b) {
      while (CGObject_C* o = m_buckets[b]) {
        // The old chain must step past the object before its link is overwritten for the new
        // chain. Low word 100 moves from bucket 36 of 64 to bucket 100 of 128.
        m_buckets[b] = o->m_hashNext;
        uint32_t nb = Low(o->GetGUID()) & (size - 1);
        o->m_hashNext = buckets[nb];
        buckets[nb] = o;
      }
    }
    if (m_buckets) SMemFree(m_buckets, __FILE__, __LINE__);
    m_buckets = buckets;
    m_mask = size - 1;
  }
  uint32_t b = Low(guid) & m_mask;
  object->m_hashNext = m_buckets[b];
  m_buckets[b] = object;
  ++m_count;
}

CGObject_C* CObjectTable::Find(uint64_t guid) const {
  if (!m_buckets) return nullptr;
  for (CGObject_C* o = m_buckets[Low(guid) & m_mask]; o; o = o->m_hashNext) {
    if (o->GetGUID() == guid) return o;
  }
  return nullptr;
}

// The GUID only picks the bucket and the match is by pointer, so it must be the GUID the object
// was inserted with. False means the object was not found there.
bool CObjectTable::Remove(CGObject_C* object, uint64_t guid) {
  if (!m_buckets) return false;
  // Walks the links rather than the objects, so the first in a chain is unhooked like any other.
  for (CGObject_C** at = &m_buckets[Low(guid) & m_mask]; *at; at = &(*at)->m_hashNext) {
    if (*at != object) continue;
    *at = object->m_hashNext;
    object->m_hashNext = nullptr;
    --m_count;
    ++s_tableRemovals;
    return true;
  }
  return false;
}

uint32_t ClntObjMgrTableRemovals() { return s_tableRemovals; }

// Gives the first object in bucket order, or null for an empty table; ClntObjMgrFreeAllObjects
// drains a table by removing it and asking again.
CGObject_C* CObjectTable::Any() const {
  for (uint32_t b = 0; m_buckets && b <= m_mask; ++b) {
    if (m_buckets[b]) return m_buckets[b];
  }
  return nullptr;
}

// ---- lifetime ----

void ClntObjMgrInitialize() {
  MirrorInitialize();
  // ClntObjMgrShutdown leaves the heaps in place, so a later initialization reuses them.
  if (!s_heapsCreated) {
    for (uint32_t t = 1; t < NUM_CLIENT_OBJECT_TYPES; ++t) {
      // Sized without the active player's extra data, since that object is allocated outside the
      // heaps.
      s_heapIds[t] = ObjectHeapCreate(ElementSize(t, false), s_objectsPerBlock[t], s_classNames[t]);
    }
    s_heapsCreated = true;
  }
  ConsoleCommandRegister("ObjUsage", ClntObjMgrObjUsage, 4, nullptr);
}

void ClntObjMgrShutdown() {
  MirrorFreeTypeHandlers();
  ConsoleCommandUnregister("ObjUsage");
}

CClientObjectManager* ClntObjMgrCreate(uintptr_t createFlag, uint32_t value) {
  CClientObjectManager* mgr = new CClientObjectManager();
  mgr->m_createFlag = createFlag;
  return mgr;
}

void ClntObjMgrDestroy(CClientObjectManager* manager) {
  if (!manager) return;
  if (manager == s_curMgr) s_curMgr = nullptr;
  delete manager;
}

// The current connection is the current manager's: there is no other holder here.
static NetClient* s_currentConnection;

// Hands back the connection that was current before, not the previous manager.
NetClient* ClntObjMgrSetCurrent(CClientObjectManager* manager) {
  NetClient* previous = s_currentConnection;
  s_curMgr = manager;
  s_currentConnection = manager ? manager->m_connection : nullptr;
  return previous;
}

CClientObjectManager* ClntObjMgrGetCurrent() { return s_curMgr; }

CClientObjectManager* ClntObjMgrCurrentChecked() {
  BRASK_VALIDATE(s_curMgr, "s_curMgr");
  return s_curMgr;
}

NetClient* ClntObjMgrSetConnection(NetClient* connection) {
  ClntObjMgrCurrentChecked()->m_connection = connection;
  NetClient* previous = s_currentConnection;
  s_currentConnection = connection;
  return previous;
}

NetClient* ClntObjMgrGetConnection() { return s_curMgr ? s_curMgr->m_connection : nullptr; }

// Without a current manager or connection the message is dropped silently.
void ClntObjMgrSend(CDataStore* msg) {
  if (s_curMgr && s_curMgr->m_connection) NetClientSend(s_curMgr->m_connection, msg);
}

void ClntObjMgrRegisterHandlers() {
  NetClient* conn = ClntObjMgrCurrentChecked()->m_connection;
  BRASK_VALIDATE(conn, "connection");
  NetClientSetMessageHandler(conn, SMSG_UPDATE_OBJECT, ClntObjMgrOnUpdateObject, nullptr);
  NetClientSetMessageHandler(conn, SMSG_COMPRESSED_UPDATE_OBJECT, ClntObjMgrOnCompressedUpdateObject, nullptr);
  NetClientSetMessageHandler(conn, SMSG_DESTROY_OBJECT, ClntObjMgrOnDestroyObject, nullptr);
}

// Frees active and waiting objects, then takes the three update handlers off the connection. The
// manager itself survives and is returned.
CClientObjectManager* ClntObjMgrFreeAllObjects() {
  CClientObjectManager* mgr = ClntObjMgrCurrentChecked();
  while (CGObject_C* o = mgr->m_active.Any()) {
    // Must come before the freeing, because Remove reads and clears the link inside the object.
    mgr->m_active.Remove(o, o->GetGUID());
    // For an active object m_linkA is linked exactly while it is on the visible list, so hidden
    // objects must not lower the count.
    if (o->m_linkA.IsLinked()) --mgr->m_visibleCount;
    o->m_linkA.Unlink();
    ClntObjMgrFreeObjectHandlers(o);
    ClntObjMgrFreeObject(o);
  }
  while (CGObject_C* o = mgr->m_waiting.Any()) {
    mgr->m_waiting.Remove(o, o->GetGUID());
    o->m_linkA.Unlink();
    ClntObjMgrFreeObject(o);
  }
  if (NetClient* conn = mgr->m_connection) {
    NetClientClearMessageHandler(conn, SMSG_UPDATE_OBJECT);
    NetClientClearMessageHandler(conn, SMSG_COMPRESSED_UPDATE_OBJECT);
    NetClientClearMessageHandler(conn, SMSG_DESTROY_OBJECT);
  }
  return mgr;
}

uint32_t ClntObjMgrGetMapID() { return ClntObjMgrCurrentChecked()->m_mapId; }
void ClntObjMgrSetMapID(uint32_t id) { ClntObjMgrCurrentChecked()->m_mapId = id; }
uintptr_t ClntObjMgrGetCreateFlag() { return ClntObjMgrCurrentChecked()->m_createFlag; }
void* ClntObjMgrGetMovementGlobals() { return s_curMgr ? s_curMgr->m_movementGlobals : nullptr; }
void ClntObjMgrSetMovementGlobals(void* globals) {
  if (s_curMgr) s_curMgr->m_movementGlobals = globals;
}

// ---- lookup ----

static bool CanDereference(uint64_t guid) {
  if (!s_curMgr) return false;
  uint64_t current = s_curMgr->m_currentUpdate;
  // GUID 0 passes, so looking up nothing yields null without a report. Outside an update every
  // GUID passes, and within one the object being updated may always look up itself.
  if (current == 0 || guid == 0 || guid == current) return true;
  // During an update, other objects can be reached in one direction only: from a GUID that fails
  // this test to one that passes it. Two GUIDs of the same kind cannot reach each other.
  if (ObjectGuidIsClassP(current)) return false;
  return ObjectGuidIsClassP(guid);
}

// The checked look-up: file and line name the caller in the report. Null means either a refused
// GUID or an object that is not active, as waiting objects are not searched.
CGObject_C* ClntObjMgrObjectPtr(uint64_t guid, const char* file, int32_t line) {
  if (CanDereference(guid)) {
    ActivityPush(ACTIVITY_OBJECT_MANAGER);
    CGObject_C* object = ClntObjMgrFindObject(guid);
    ActivityPop(ACTIVITY_OBJECT_MANAGER);
    return object;
  }
  // A fault of the calling code, not of the server: reported once, never an object.
  if (!s_illegalReported) {
    s_illegalReported = true;
    ObjectClientLogProtocol("Illegal client GUID derefence at %s:%d!", file ? file : "?", int(line));
  }
  return nullptr;
}

// Skips the update check of ClntObjMgrObjectPtr, so a refusal cannot occur here.
CGObject_C* ClntObjMgrFindObject(uint64_t guid) {
  if (!guid || !s_curMgr) return nullptr;
  return s_curMgr->m_active.Find(guid);
}

uint64_t ClntObjMgrGetActivePlayer() { return s_curMgr ? s_curMgr->m_activePlayer : 0; }

CGObject_C* ClntObjMgrGetActivePlayerObjectIfPresent() {
  uint64_t guid = ClntObjMgrGetActivePlayer();
  return guid ? ClntObjMgrObjectPtr(guid, __FILE__, __LINE__) : nullptr;
}

// Zero unless the player's object is active as well as its GUID known.
uint64_t ClntObjMgrGetActivePlayerIfPresent() {
  return ClntObjMgrGetActivePlayerObjectIfPresent() ? ClntObjMgrGetActivePlayer() : 0;
}

static CGPlayer_C* AsPlayer(CGObject_C* object) {
  // The type test is what makes the downcast valid; null and other types give null.
  return object && object->IsA(TYPEMASK_PLAYER) ? static_cast<CGPlayer_C*>(object) : nullptr;
}

CGPlayer_C* ClntObjMgrGetActivePlayerObject() { return AsPlayer(ClntObjMgrFindObject(ClntObjMgrGetActivePlayer())); }

CGPlayer_C* ClntObjMgrGetActivePlayerObjectChecked() {
  return AsPlayer(ClntObjMgrObjectPtr(ClntObjMgrGetActivePlayer(), __FILE__, __LINE__));
}

int32_t ClntObjMgrEnumObjects(OBJECTENUMPROC callback, void* userData) {
  CClientObjectManager* mgr = ClntObjMgrCurrentChecked();
  for (CGObject_C* o = mgr->m_visible.Head(); o;) {
    // Read before the callback, which may therefore forget the object it is given. It must leave
    // the following object linked, since the walk continues from there. A callback returning 0
    // stops the walk, and the function then returns 0.
    CGObject_C* next = mgr->m_visible.Next(o);
    if (!callback(o->GetGUID(), userData)) return 0;
    o = next;
  }
  return 1;
}

int32_t ClntObjMgrEnumObjectPtrs(OBJECTPTRENUMPROC callback, void* userData) {
  CClientObjectManager* mgr = ClntObjMgrCurrentChecked();
  for (CGObject_C* o = mgr->m_visible.Head(); o;) {
    CGObject_C* next = mgr->m_visible.Next(o);
    if (!callback(o, userData)) return 0;
    o = next;
  }
  return 1;
}

// ---- state changes ----

void ClntObjMgrRemoveFromVisibleList(uint64_t guid) {
  CClientObjectManager* mgr = ClntObjMgrCurrentChecked();
  CGObject_C* o = mgr->m_active.Find(guid);
  if (!o || !o->m_linkA.IsLinked()) return;
  o->m_linkA.Unlink();
  --mgr->m_visibleCount;
}

void ClntObjMgrAddToVisibleList(uint64_t guid) {
  CClientObjectManager* mgr = ClntObjMgrCurrentChecked();
  CGObject_C* o = guid ? mgr->m_active.Find(guid) : nullptr;
  // Linking twice would count the object twice.
  if (!o || o->m_linkA.IsLinked()) return;
  mgr->m_visible.LinkNode(o, BTPL_LINK_BEFORE);
  ++mgr->m_visibleCount;
}

void ClntObjMgrLockObject(uint64_t guid) {
  if (CGObject_C* o = ClntObjMgrFindObject(guid)) o->SetFlag(OBJFLAG_LOCKED, true);
}

// Unlocking carries out a release that ClntObjMgrForgetObject put off while the lock was held. The
// object must be locked, and the pointer may be to a waiting object afterwards.
void ClntObjMgrUnlockObject(uint64_t guid) {
  CGObject_C* o = ClntObjMgrFindObject(guid);
  if (!o) return;
  BRASK_VALIDATE(o->IsObjectLocked(), "object->IsObjectLocked()");
  // Cleared before forgetting, or ClntObjMgrForgetObject would see the lock and only postpone the
  // release again.
  o->SetFlag(OBJFLAG_LOCKED, false);
  if (o->IsReleasePending()) ClntObjMgrForgetObject(guid);
}

void ClntObjMgrSysMsg(const char* verb, uint32_t typeId) {
  if (typeId >= NUM_CLIENT_OBJECT_TYPES) return;
  SysMsgPrintf(SYSMSG_INFO, SYSMSG_CAT_OBJECTS, "%s %s", verb, s_nouns[typeId]);
}

// Looks among the active objects first, then the waiting ones; null means the object must be
// created. The revived flag is true only for an object taken back from waiting, which still needs
// Reenable.
CGObject_C* ClntObjMgrGetOrRevive(uint64_t guid, bool* revived) {
  *revived = false;
  CClientObjectManager* mgr = ClntObjMgrCurrentChecked();
  if (CGObject_C* o = mgr->m_active.Find(guid)) {
    // An object wanted again while locked must not be forgotten when the lock ends.
    o->SetFlag(OBJFLAG_RELEASE_PENDING, false);
    return o;
  }
  CGObject_C* o = mgr->m_waiting.Find(guid);
  if (!o) return nullptr;
  mgr->m_waiting.Remove(o, guid);
  // m_linkA serves both the waiting list and the visible list, so it must leave the one before
  // joining the other.
  o->m_linkA.Unlink();
  mgr->m_active.Insert(o, guid);
  mgr->m_visible.LinkNode(o, BTPL_LINK_BEFORE);
  ++mgr->m_visibleCount;
  mgr->m_reenable.LinkNode(o, BTPL_LINK_BEFORE);
  *revived = true;
  return o;
}

CGObject_C* ClntObjMgrRememberObject(uint64_t guid) {
  bool revived = false;
  CGObject_C* o = ClntObjMgrGetOrRevive(guid, &revived);
  if (o && revived) {
    // An object that was still active was not disabled, so it is not enabled again.
    o->Reenable();
    ClntObjMgrSysMsg("Remembering", ObjectTypeIdOfMask(o->GetTypeMask()));
  }
  return o;
}

void ClntObjMgrForgetObject(uint64_t guid) {
  CClientObjectManager* mgr = ClntObjMgrCurrentChecked();
  CGObject_C* o = guid ? mgr->m_active.Find(guid) : nullptr;
  if (!o) return;
  if (o->IsObjectLocked()) {
    // A locked object stays active and usable; ClntObjMgrUnlockObject completes the release.
    o->SetFlag(OBJFLAG_RELEASE_PENDING, true);
    return;
  }
  ClntObjMgrSysMsg("Forgetting", ObjectTypeIdOfMask(o->GetTypeMask()));
  // Runs while the object is still in the active table, so a look-up by its GUID during Disable
  // can still find it.
  o->Disable();
  ClntObjMgrFreeObjectHandlers(o);
  mgr->m_active.Remove(o, guid);
  if (o->m_linkA.IsLinked()) --mgr->m_visibleCount;
  o->m_linkA.Unlink();
  o->m_linkB.Unlink();
  // The object stays constructed with its data, ready for ClntObjMgrGetOrRevive, and is also
  // listed by type for ClntObjMgrAllocObject to free.
  mgr->m_waiting.Insert(o, guid);
  mgr->m_waitingLists[o->m_typeID].LinkNode(o, BTPL_LINK_BEFORE);
}

// ---- creation and freeing ----

CGObject_C* ClntObjMgrAllocObject(uint64_t guid, uint32_t typeId, OBJECTSTORAGE* st) {
  BRASK_VALIDATE(typeId >= 1 && typeId < NUM_CLIENT_OBJECT_TYPES, "0");
  CClientObjectManager* mgr = ClntObjMgrCurrentChecked();
  // Decides both size and origin of the memory, so the manager must know the active player's GUID
  // before that object is allocated.
  bool activePlayer = guid == mgr->m_activePlayer;
  uint8_t* memory;
  uint32_t handle = 0;
  if (activePlayer) {
    memory = static_cast<uint8_t*>(SMemAlloc(ElementSize(typeId, true), __FILE__, __LINE__));
  } else {
    // Each heap allocation first frees at most one waiting object of the same type, which gives
    // its element back before a new one is requested.
    if (CGObject_C* oldest = mgr->m_waitingLists[typeId].Head()) {
      mgr->m_waiting.Remove(oldest, oldest->GetGUID());
      oldest->m_linkA.Unlink();
      ClntObjMgrFreeObject(oldest);
    }
    if (!ObjectHeapAlloc(s_heapIds[typeId], &handle)) return nullptr;
    memory = static_cast<uint8_t*>(ObjectHeapGetPtr(s_heapIds[typeId], handle));
  }
  st->typeId = typeId;
  st->activePlayer = activePlayer;
  st->heapHandle = handle;
  st->guid = guid;
  st->fieldWords = ObjectTotalFields(typeId, activePlayer);
  st->data = reinterpret_cast<uint32_t*>(memory + Align8(ObjectClassSize(typeId)));
  st->mirror = st->data + st->fieldWords;
  // Fields and mirror are contiguous, so one call clears both before the identity is written.
  memset(st->data, 0, 4 * (st->fieldWords + MirrorWords(typeId, activePlayer)));
  // The low half goes first: GUID 0x0000000500000002 is stored as 2, then 5.
  st->data[0] = uint32_t(guid);
  st->data[1] = uint32_t(guid >> 32);
  st->data[OBJECT_FIELD_TYPE] = ObjectTypeMaskOf(typeId);
  return reinterpret_cast<CGObject_C*>(memory);
}

CGObject_C* ClntObjMgrConstructObject(void* memory, const OBJECTSTORAGE& st, uint32_t time, const CMovementInit& init) {
  return ObjectConstructClass(memory, st, time, init);
}

// The object must already be out of its table and lists, as the callers here ensure.
void ClntObjMgrFreeObject(CGObject_C* object) {
  // Copied out first, because the members may not be read once the destructor has run.
  uint32_t typeId = object->m_typeID;
  bool activePlayer = object->m_activePlayer;
  uint32_t handle = object->m_heapHandle;
  ClntObjMgrFreeObjectHandlers(object);
  object->~CGObject_C();
  if (activePlayer) {
    SMemFree(object, __FILE__, __LINE__);
  } else {
    ObjectHeapFree(s_heapIds[typeId], handle);
  }
}

// For memory whose object was not constructed: there is no destructor to run and no member to
// read, so the storage record tells where it came from.
void ClntObjMgrFreeUnconstructed(void* memory, const OBJECTSTORAGE& storage) {
  if (storage.activePlayer) {
    SMemFree(memory, __FILE__, __LINE__);
  } else {
    ObjectHeapFree(s_heapIds[storage.typeId], storage.heapHandle);
  }
}

// Expects a constructed object whose GUID is in neither table.
void ClntObjMgrInsertNew(CGObject_C* object) {
  CClientObjectManager* mgr = ClntObjMgrCurrentChecked();
  mgr->m_active.Insert(object, object->GetGUID());
  mgr->m_visible.LinkNode(object, BTPL_LINK_BEFORE);
  ++mgr->m_visibleCount;
  ClntObjMgrSysMsg("Creating", object->m_typeID);
}

// ---- console ----

void ClntObjMgrGetCounts(uint32_t* active, uint32_t* visible, uint32_t* waiting) {
  *active = s_curMgr ? s_curMgr->m_active.m_count : 0;
  *visible = s_curMgr ? s_curMgr->m_visibleCount : 0;
  *waiting = s_curMgr ? s_curMgr->m_waiting.m_count : 0;
}

// Visible objects are part of the active count: 10 active with 7 visible means 3 are off the
// visible list. Waiting objects are counted apart, and without a manager all three numbers are 0.
int32_t ClntObjMgrObjUsage(const char* command, const char* arguments) {
  uint32_t active, visible, waiting;
  ClntObjMgrGetCounts(&active, &visible, &waiting);
  ConsoleWrite("Object manager list status:", 7);
  ConsoleWriteFormatColor("    Active objects:              %u objects (%u visible)", 7, active, visible);
  ConsoleWriteFormatColor("    Objects waiting to be freed: %u objects", 7, waiting);
  return 1;
}
