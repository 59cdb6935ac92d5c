// DBCache: a cache of records the server supplies on demand, keyed by a 32-bit id
// (HASHKEY_INT) or a player's 64-bit GUID (CHashKeyGUID).
//
// GetRecord hands out a held record at once. For a missing one it sends a single
// query and queues the caller's callback; the answer (HandleResponse, or AddRecord /
// RecordNotFound from handlers that read their message themselves) calls every
// queued callback in request order with found 1 (record held) or 0 (no such record).
// Persistent caches keep their valid records in a file between runs (LoadFile at
// game start, SaveFile from the destructor at normal exit; see DBCacheFile.h).
//
// A record kind T is trivially copyable, its all-zero bytes are its empty state, and
// it provides:
//   static void Read(T* record, CDataStore* msg)         fills it from the serialised form
//   static void Write(const T* record, CDataStore* msg)  appends the serialised form
//   static void Copy(T* dest, const T* source)           dest is empty or released
//   static void Release(T* record)                       frees what the record owns
//   RECORD_SIZE, VERSION                                 the file header's values
//   MAX_SERIALIZED                                       longest form Write can produce
//
// Answers and files are outside data: a record that does not read back exactly is
// dropped (and logged), never stored half-read; a held record then stays as it was
// and a pending request ends as not found, so the next request asks again.
//
// Callbacks may use the cache freely, also for the key being answered: the waiting
// requests are detached from the entry before the first call, a request cancelled
// during the walk is not called, and before each call the entry is looked up again
// (a record removed meanwhile answers the remaining requests with found 0, or hands
// them to the new query when a callback already asked again).
//
// Main thread only; no lock.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "BTPLHash.h"
#include "BTPLList.h"
#include "Base/CDataStore.h"
#include "DBCacheFile.h"
#include "DBCacheNet.h"
#include "SMem.h"
#include "WDataStore.h"

// (key's low 32 bits, GUID of the request (valid during the call), user argument,
// found) -> ignored.
typedef int32_t (*DBCACHECALLBACKFUNC)(uint32_t key, const uint64_t* guid, uintptr_t userArg, int32_t found);

// One waiting request.
struct DBCACHECALLBACK : TSLinkedNode<DBCACHECALLBACK> {
  DBCACHECALLBACKFUNC m_callback;
  uint64_t m_guid;
  uintptr_t m_userArg;
};

template <class T, class KEY, class HASHKEY>
class DBCache {
  static_assert(std::is_trivially_copyable<T>::value, "cache records are copied and zeroed as bytes");
  static_assert(sizeof(KEY) == 4 || sizeof(KEY) == 8, "keys are 32-bit ids or 64-bit GUIDs");

public:
  using Record = T;

  // The entry of one key.
  struct DBCACHEHASH : TSHashObject<DBCACHEHASH, HASHKEY> {
    // Zero-filled whatever T's own constructor sets: zero is the empty state.
    DBCACHEHASH() { std::memset(static_cast<void*>(&m_record), 0, sizeof(T)); }
    // Frees the requests still waiting, without calling them.
    ~DBCACHEHASH() {
      while (DBCACHECALLBACK* request = m_callbacks.Head()) DBCache::FreeRequest(request);
    }

    T m_record;
    KEY m_recordId = 0;
    uint8_t m_valid = 0;  // 0 while the query is outstanding
    TSList<DBCACHECALLBACK> m_callbacks;
    uint8_t m_noSave = 0;
  };

  // tag: the file's four-character code (DBCacheTag); fileName: the file inside
  // "KDB", kept by pointer; query: the client opcode GetRecord sends; query2 a further
  // opcode nothing here sends; sendGuid: append the caller's GUID to the query;
  // persist: read and write the file.
  DBCache(uint32_t tag, const char* fileName, uint32_t query, uint32_t query2, bool sendGuid, bool persist)
      : m_fileTag(tag),
        m_fileName(fileName),
        m_queryOpcode(query),
        m_query2Opcode(query2),
        m_sendGuid(sendGuid ? 1 : 0),
        m_persist(persist ? 1 : 0) {}
  DBCache(const DBCache&) = delete;
  DBCache& operator=(const DBCache&) = delete;
  // Saves the file (when it was loaded), then deletes every entry.
  ~DBCache() {
    SaveFile();
    Clear();
  }

  // The held record of key, or null. With a callback, a missing record is
  // requested (one query per entry's life) and the callback queued with the GUID
  // read from guid (null reads as 0) and userArg; a null callback is a pure lookup.
  // Key 0 is never a record. The pointer stays valid until the entry is deleted.
  T* GetRecord(KEY key, const uint64_t* guid, DBCACHECALLBACKFUNC callback, uintptr_t userArg) {
    if (key == 0) return nullptr;
    DBCACHEHASH* entry = Find(key);
    if (entry && entry->m_valid) return &entry->m_record;
    if (!callback) return nullptr;
    uint64_t requester = guid ? *guid : 0;
    bool query = !entry;
    if (!entry) entry = Create(key);
    DBCACHECALLBACK* request =
        static_cast<DBCACHECALLBACK*>(SMemAlloc(sizeof(DBCACHECALLBACK), "DBCACHECALLBACK", -2, SMEM_FLAG_ZERO));
    new (request) DBCACHECALLBACK;
    request->m_callback = callback;
    request->m_guid = requester;
    request->m_userArg = userArg;
    entry->m_callbacks.LinkNode(request, BTPL_LINK_BEFORE, nullptr);
    if (query) SendQuery(key, requester);
    return nullptr;
  }

  // Frees every waiting request of key with this callback and argument, also one
  // not yet called by an answer being delivered; the query stays outstanding.
  void CancelCallback(KEY key, DBCACHECALLBACKFUNC callback, uintptr_t userArg) {
    if (DBCACHEHASH* entry = Find(key)) CancelIn(&entry->m_callbacks, callback, userArg);
    for (Walk* walk = m_walk; walk; walk = walk->prev) {
      if (walk->key == key) CancelIn(walk->waiting, callback, userArg);
    }
  }

  // Deletes a held record; ends a pending one as not found.
  void RemoveRecord(KEY key) {
    DBCACHEHASH* entry = Find(key);
    if (!entry) return;
    if (entry->m_valid) {
      DeleteEntry(entry);
    } else {
      RecordNotFound(key);
    }
  }

  // Keeps the entry of key out of the file for the rest of its life.
  void SetNoSave(KEY key) {
    if (DBCACHEHASH* entry = Find(key)) entry->m_noSave = 1;
  }

  // Stores a copy of record under key (replacing a held one) and answers the
  // waiting requests with found 1.
  void AddRecord(const T* record, KEY key) {
    BRASK_ASSERT(record);
    DBCACHEHASH* entry = Find(key);
    if (!entry) entry = Create(key);
    if (record == &entry->m_record) {
      entry->m_valid = 1;
    } else {
      // Copy first: the source may be a record the caller got from this very entry's texts.
      T copy;
      std::memset(static_cast<void*>(&copy), 0, sizeof(T));
      T::Copy(&copy, record);
      Store(entry, key, &copy);
    }
    Answer(key, entry);
  }

  // Deletes the entry of key and calls its waiting requests with found 0.
  void RecordNotFound(KEY key) {
    DBCACHEHASH* entry = Find(key);
    if (!entry) return;
    TSList<DBCACHECALLBACK> waiting(std::move(entry->m_callbacks));
    // Deleted before the calls, so a callback that asks again sends a new query.
    DeleteEntry(entry);
    CallWaiting(key, &waiting, 0);
  }

  // An answer that could not be read: a held record stays, a pending request ends
  // as not found. Logged.
  void AnswerMalformed(KEY key) {
    DBCacheLogDropped(m_fileName, "a malformed answer", static_cast<uint64_t>(key));
    DBCACHEHASH* entry = Find(key);
    if (entry && !entry->m_valid) RecordNotFound(key);
  }

  // Reads one answer (single) or a count byte and that many, each a u32 id
  // followed, unless its top bit is set (not found), by the record's form.
  void HandleResponse(CDataStore* msg, bool single) {
    BRASK_ASSERT(msg);
    uint8_t count = 1;
    if (!single) {
      count = 0;
      msg->Get8(count);
    }
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t id = 0;
      msg->Get32(id);
      if (Overread(msg)) {
        DBCacheLogDropped(m_fileName, "a short answer", id);
        return;
      }
      if (id & 0x80000000u) {
        RecordNotFound(static_cast<KEY>(id & 0x7FFFFFFFu));
        continue;
      }
      T record;
      std::memset(static_cast<void*>(&record), 0, sizeof(T));
      T::Read(&record, msg);
      if (Overread(msg)) {
        T::Release(&record);
        AnswerMalformed(static_cast<KEY>(id));
        // The rest of the message cannot be found any more.
        return;
      }
      DBCACHEHASH* entry = Find(static_cast<KEY>(id));
      if (!entry) entry = Create(static_cast<KEY>(id));
      Store(entry, static_cast<KEY>(id), &record);
      Answer(static_cast<KEY>(id), entry);
    }
  }

  // Reads the cache file (persistent caches only; once at game start). Every whole
  // record that reads back exactly is kept; a record that is too long or does not
  // read back is skipped; a file cut short keeps the records before the cut. A
  // header of another tag, build, record size or version loads nothing.
  void LoadFile() {
    if (!m_persist) return;
    m_loaded = 1;
    HOSFILE file = DBCacheFileOpenRead(m_fileName);
    if (file == HOSFILE_INVALID) return;
    uint8_t header[DBCACHE_HEADER_SIZE];
    if (DBCacheFileRead(file, header, sizeof(header)) && HeaderMatches(header)) LoadRecords(file);
    OsCloseFile(file);
  }

  // Writes every valid, saveable entry in creation order (persistent caches only,
  // and only once the file was loaded, so a run that ended early cannot overwrite
  // it). The old file is replaced only by a completely written one.
  bool SaveFile() {
    if (!m_persist || !m_loaded) return false;
    CDBCacheFileWriter writer;
    if (!writer.Begin(m_fileName)) return false;
    CDataStore store;
    store.Put32(m_fileTag).Put32(DBCACHE_BUILD).Put32(uint32_t(T::RECORD_SIZE)).Put32(uint32_t(T::VERSION));
    writer.Write(store.m_data, store.m_size);
    for (DBCACHEHASH* entry = m_table.Head(); entry; entry = m_table.Next(entry)) {
      // Key 0 is the end marker's; such an entry can never be read back.
      if (!entry->m_valid || entry->m_noSave || entry->m_recordId == 0) continue;
      store.Reset();
      PutKey(&store, entry->m_recordId);
      uint32_t lengthAt = store.m_size;
      store.Put32(uint32_t(0));
      T::Write(&entry->m_record, &store);
      uint32_t length = store.m_size - lengthAt - 4;
      if (length > uint32_t(T::MAX_SERIALIZED)) continue;
      store.Set32(lengthAt, length);
      writer.Write(store.m_data, store.m_size);
    }
    store.Reset();
    PutKey(&store, 0);
    store.Put32(uint32_t(0));
    writer.Write(store.m_data, store.m_size);
    return writer.Commit();
  }

  // Deletes every entry; waiting requests are freed without a call, also those of
  // an answer being delivered.
  void Clear() {
    for (Walk* walk = m_walk; walk; walk = walk->prev) {
      while (DBCACHECALLBACK* request = walk->waiting->Head()) FreeRequest(request);
    }
    while (DBCACHEHASH* entry = m_table.Head()) DeleteEntry(entry);
    m_table.Clear();
  }

  // Inspection.
  uint32_t FileTag() const { return m_fileTag; }
  const char* FileName() const { return m_fileName; }
  uint32_t QueryOpcode() const { return m_queryOpcode; }
  uint32_t SecondQueryOpcode() const { return m_query2Opcode; }
  bool SendsGuid() const { return m_sendGuid != 0; }
  bool Persists() const { return m_persist != 0; }
  // The entry of key, pending or valid, or null.
  const DBCACHEHASH* Entry(KEY key) const { return m_table.Ptr(HashArg(key)); }
  // Entries, oldest first.
  const DBCACHEHASH* First() const { return m_table.Head(); }
  const DBCACHEHASH* Next(const DBCACHEHASH* entry) const { return m_table.Next(const_cast<DBCACHEHASH*>(entry)); }

private:
  // The requests of an answer being delivered.
  struct Walk {
    KEY key;
    TSList<DBCACHECALLBACK>* waiting;
    Walk* prev;
  };

  static typename HASHKEY::Arg HashArg(KEY key) { return static_cast<typename HASHKEY::Arg>(key); }

  static void FreeRequest(DBCACHECALLBACK* request) {
    request->~DBCACHECALLBACK();
    SMemFree(request, "DBCACHECALLBACK", -2, 0);
  }

  static void CancelIn(TSList<DBCACHECALLBACK>* list, DBCACHECALLBACKFUNC callback, uintptr_t userArg) {
    DBCACHECALLBACK* request = list->Head();
    while (request) {
      DBCACHECALLBACK* next = list->Next(request);
      if (request->m_callback == callback && request->m_userArg == userArg) FreeRequest(request);
      request = next;
    }
  }

  static bool Overread(CDataStore* msg) { return msg->m_read > msg->m_size; }

  DBCACHEHASH* Find(KEY key) const { return m_table.Ptr(HashArg(key)); }

  DBCACHEHASH* Create(KEY key) {
    DBCACHEHASH* entry = m_table.New(HashArg(key), 0, 0);
    entry->m_recordId = key;
    return entry;
  }

  void DeleteEntry(DBCACHEHASH* entry) {
    T::Release(&entry->m_record);
    m_table.Delete(entry);
  }

  // Moves a read record (owning its texts) into the entry, releasing the old one.
  static void Store(DBCACHEHASH* entry, KEY key, T* record) {
    T::Release(&entry->m_record);
    std::memcpy(static_cast<void*>(&entry->m_record), record, sizeof(T));
    entry->m_recordId = key;
    entry->m_valid = 1;
  }

  // Calls the requests waiting on a now valid entry with found 1.
  void Answer(KEY key, DBCACHEHASH* entry) {
    if (entry->m_callbacks.IsEmpty()) return;
    TSList<DBCACHECALLBACK> waiting(std::move(entry->m_callbacks));
    CallWaiting(key, &waiting, 1);
  }

  // Calls and frees the detached requests in order. found 1 is re-checked before
  // each call, since a callback may have removed the record.
  void CallWaiting(KEY key, TSList<DBCACHECALLBACK>* waiting, int32_t found) {
    Walk walk{key, waiting, m_walk};
    m_walk = &walk;
    while (DBCACHECALLBACK* request = waiting->Head()) {
      int32_t now = found;
      if (found) {
        DBCACHEHASH* entry = Find(key);
        if (entry && !entry->m_valid) {
          // A callback asked again: the rest wait for that query's answer.
          while (DBCACHECALLBACK* rest = waiting->Head()) entry->m_callbacks.LinkNode(rest, BTPL_LINK_BEFORE, nullptr);
          break;
        }
        if (!entry) now = 0;
      }
      waiting->UnlinkNode(request);
      request->m_callback(static_cast<uint32_t>(key), &request->m_guid, request->m_userArg, now);
      FreeRequest(request);
    }
    m_walk = walk.prev;
  }

  void SendQuery(KEY key, uint64_t guid) {
    WDataStore msg;
    msg.Put32(m_queryOpcode);
    PutKey(&msg, key);
    if (m_sendGuid) msg.Put64(guid);
    msg.Finalize();
    DBCacheSendMessage(&msg);
  }

  static void PutKey(CDataStore* store, KEY key) {
    if (sizeof(KEY) == 8) {
      store->Put64(static_cast<uint64_t>(key));
    } else {
      store->Put32(static_cast<uint32_t>(key));
    }
  }

  bool HeaderMatches(const uint8_t* header) const {
    CDataStore store;
    Borrow(&store, header, DBCACHE_HEADER_SIZE);
    uint32_t tag = 0, build = 0, recordSize = 0, version = 0;
    store.Get32(tag).Get32(build).Get32(recordSize).Get32(version);
    bool match = tag == m_fileTag && build == DBCACHE_BUILD && recordSize == uint32_t(T::RECORD_SIZE) &&
                 version == uint32_t(T::VERSION);
    Unborrow(&store);
    return match;
  }

  void LoadRecords(HOSFILE file) {
    const uint32_t keyBytes = sizeof(KEY);
    uint8_t head[12];
    uint8_t* body = static_cast<uint8_t*>(SMemAlloc(uint32_t(T::MAX_SERIALIZED), __FILE__, __LINE__, 0));
    for (;;) {
      if (!DBCacheFileRead(file, head, keyBytes + 4)) break;
      CDataStore store;
      Borrow(&store, head, keyBytes + 4);
      uint64_t key = 0;
      uint32_t length = 0;
      if (keyBytes == 8) {
        store.Get64(key);
      } else {
        uint32_t key32 = 0;
        store.Get32(key32);
        key = key32;
      }
      store.Get32(length);
      Unborrow(&store);
      if (key == 0) break;
      if (length > uint32_t(T::MAX_SERIALIZED)) {
        DBCacheLogDropped(m_fileName, "an overlong file record", key);
        if (!DBCacheFileSkip(file, length)) break;
        continue;
      }
      if (!DBCacheFileRead(file, body, length)) break;
      LoadRecord(static_cast<KEY>(key), body, length);
    }
    SMemFree(body, __FILE__, __LINE__, 0);
  }

  void LoadRecord(KEY key, const uint8_t* bytes, uint32_t length) {
    CDataStore store;
    Borrow(&store, bytes, length);
    T record;
    std::memset(static_cast<void*>(&record), 0, sizeof(T));
    T::Read(&record, &store);
    bool exact = store.m_read == store.m_size;
    Unborrow(&store);
    if (!exact) {
      T::Release(&record);
      DBCacheLogDropped(m_fileName, "an unreadable file record", static_cast<uint64_t>(key));
      return;
    }
    DBCACHEHASH* entry = Find(key);
    if (!entry) entry = Create(key);
    Store(entry, key, &record);
  }

  static void Borrow(CDataStore* store, const uint8_t* bytes, uint32_t count) {
    store->m_data = const_cast<uint8_t*>(bytes);
    store->m_base = 0;
    store->m_alloc = CDataStore::BORROWED;
    store->m_size = count;
    store->m_read = 0;
  }
  // Forgets a borrowed buffer so the store's destructor leaves it alone.
  static void Unborrow(CDataStore* store) {
    store->m_data = nullptr;
    store->m_alloc = 0;
    store->m_size = 0;
  }

  uint32_t m_fileTag;
  const char* m_fileName;
  uint32_t m_queryOpcode;
  uint32_t m_query2Opcode;
  uint8_t m_sendGuid;
  uint8_t m_persist;
  uint8_t m_loaded = 0;  // LoadFile ran: the file may be replaced
  TSHashTable<DBCACHEHASH, HASHKEY> m_table;
  Walk* m_walk = nullptr;  // innermost answer being delivered
};
