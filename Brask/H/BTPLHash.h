// Hash tables of the container templates.
//
// TSHashTable<T, K> keeps entries of type T (derived from TSHashObject<T, K>) in
// a power-of-two number of bucket lists indexed by the 32-bit hash value, and
// also in one list of all entries in insertion order. Each insertion watches how
// full its bucket is and doubles the bucket count (4 up to 8,192) when insertions
// keep landing in crowded buckets; a lookup never changes the table.
// TSHashTableReuse<T, K> keeps deleted entries on a free list and hands them out
// again. Neither locks; their owners guard them.
#pragma once

#include <cstdint>
#include <new>
#include <type_traits>
#include <typeinfo>

#include "BTPLArray.h"
#include "BTPLHashKey.h"
#include "BTPLList.h"
#include "SErr.h"
#include "SMem.h"

// Base of every entry. An entry class with virtual operations keeps its own
// virtual table in front of this part; T's own fields follow the key.
template <class T, class K>
class TSHashObject {
public:
  uint32_t m_hashval = 0;
  TSLink<T> m_linktoslot;  // in its bucket list (in a reuse table: or in the free list)
  TSLink<T> m_linktofull;  // in the list of all entries
  K m_key;
};

template <class T, class K>
class TSHashTable {
public:
  using BucketList = TSExplicitList<T, BTPL_OFFSET_UNSET>;

  TSHashTable() { m_fulllist.ChangeLinkOffset(FullLinkOffset()); }
  TSHashTable(const TSHashTable&) = delete;
  TSHashTable& operator=(const TSHashTable&) = delete;

  // Destroys the entry (key and members; both links leave their lists) and frees it.
  virtual void DeleteEntry(T* entry) {
    entry->~T();
    SMemFree(entry, typeid(T).name(), -2, 0);
  }

  // Allocates an entry of sizeof(T) + extrabytes bytes, zero-filled, constructs T
  // and links it at the front of list.
  virtual T* NewEntry(BucketList* list, uint32_t extrabytes, uint32_t flags) {
    BTPL_ASSERT(extrabytes <= UINT32_MAX - sizeof(T));
    void* block =
        SMemAlloc(static_cast<uint32_t>(sizeof(T) + extrabytes), typeid(T).name(), -2, flags | SMEM_FLAG_ZERO);
    T* entry = new (block) T;
    list->LinkNode(entry, BTPL_LINK_AFTER, nullptr);
    return entry;
  }

  // Entries still in the table are unlinked but not freed: a table destroyed
  // among the program's globals must not pull entries from under other globals
  // that still point at them. Owners free them first (Clear or InternalClear(false)).
  virtual ~TSHashTable() { InternalClear(true); }

  // Frees every entry (through DeleteEntry) and the buckets: the table is empty
  // as new.
  virtual void Clear() {
    InternalClear(false);
    ResetBuckets();
  }

  // Adds an entry for key; entries with equal keys may coexist, and lookups find
  // the newest.
  T* New(typename K::Arg key, uint32_t extrabytes = 0, uint32_t flags = 0) {
    uint32_t hashval = K::Hash(key);
    T* entry = InternalNew(hashval, extrabytes, flags);
    Obj(entry)->m_key.Set(key);
    return entry;
  }

  // The newest entry with key, or null.
  T* Ptr(typename K::Arg key) const {
    if (m_slotmask == 0xFFFFFFFFu) return nullptr;
    uint32_t hashval = K::Hash(key);
    const BucketList& list = m_slotlistarray[hashval & m_slotmask];
    for (T* entry = list.Head(); entry; entry = list.Next(entry)) {
      if (Obj(entry)->m_hashval == hashval && Obj(entry)->m_key.Equals(key)) return entry;
    }
    return nullptr;
  }

  void Delete(T* entry) { DeleteEntry(entry); }

  // All entries, oldest first.
  T* Head() const { return m_fulllist.Head(); }
  T* Next(T* entry) const { return m_fulllist.Next(entry); }

  // Adds an entry with hashval and no key (the caller sets the key). Creates the
  // first 4 buckets, runs the growth monitor on the entry's bucket, and links the
  // entry at the front of its bucket and the end of the list of all entries.
  T* InternalNew(uint32_t hashval, uint32_t extrabytes, uint32_t flags) {
    if (m_slotmask == 0xFFFFFFFFu) {
      m_slotlistarray.SetCount(4);
      InitBuckets();
      m_slotmask = 3;
    }
    uint32_t bucket = hashval & m_slotmask;
    if (MonitorFullness(bucket)) bucket = hashval & m_slotmask;
    T* entry = NewEntry(&m_slotlistarray[bucket], extrabytes, flags);
    Obj(entry)->m_hashval = hashval;
    m_fulllist.LinkNode(entry, BTPL_LINK_BEFORE, nullptr);
    return entry;
  }

  // Empties the table. With unlinkonly the entries are only unlinked (not freed);
  // otherwise each goes through DeleteEntry. The buckets stay.
  void InternalClear(bool unlinkonly) {
    m_fullness = 0;
    m_fulllist.UnlinkAll();
    for (uint32_t i = 0; i < m_slotlistarray.Count(); ++i) {
      BucketList& list = m_slotlistarray[i];
      if (unlinkonly) {
        list.UnlinkAll();
      } else {
        while (T* entry = list.Head()) DeleteEntry(entry);
      }
    }
  }

  // Redistributes the entries over n buckets (a power of two); entries that share
  // a bucket keep their relative order.
  void SetBucketCount(uint32_t n) {
    BTPL_ASSERT(n && !(n & (n - 1)));
    BucketList moving;
    moving.ChangeLinkOffset(SlotLinkOffset());
    for (uint32_t i = 0; i < m_slotlistarray.Count(); ++i) {
      BucketList& list = m_slotlistarray[i];
      while (T* entry = list.Head()) moving.LinkNode(entry, BTPL_LINK_BEFORE, nullptr);
    }
    m_slotlistarray.SetCount(n);
    InitBuckets();
    m_slotmask = n - 1;
    while (T* entry = moving.Head())
      m_slotlistarray[Obj(entry)->m_hashval & m_slotmask].LinkNode(entry, BTPL_LINK_BEFORE, nullptr);
  }

  // Number of buckets (0 before the first insertion).
  uint32_t BucketCount() const { return m_slotmask + 1; }
  // The growth monitor's counter.
  uint32_t Fullness() const { return m_fullness; }

protected:
  static TSHashObject<T, K>* Obj(T* entry) { return entry; }

  // Byte offsets of the two links inside T. T need not be standard-layout (its
  // virtual table may come first), so offsetof does not apply; converting an
  // aligned address to the base class gives the same distance.
  static int32_t SlotLinkOffset() {
    T* probe = reinterpret_cast<T*>(uintptr_t(alignof(T)) << 12);
    return static_cast<int32_t>(reinterpret_cast<uintptr_t>(&Obj(probe)->m_linktoslot) -
                                reinterpret_cast<uintptr_t>(probe));
  }
  static int32_t FullLinkOffset() {
    T* probe = reinterpret_cast<T*>(uintptr_t(alignof(T)) << 12);
    return static_cast<int32_t>(reinterpret_cast<uintptr_t>(&Obj(probe)->m_linktofull) -
                                reinterpret_cast<uintptr_t>(probe));
  }

  void ResetBuckets() {
    m_slotmask = 0xFFFFFFFFu;
    m_slotlistarray.Clear();
  }

private:
  static_assert(std::is_base_of<TSHashObject<T, K>, T>::value, "hash-table entries derive from TSHashObject<T, K>");

  void InitBuckets() {
    for (uint32_t i = 0; i < m_slotlistarray.Count(); ++i) m_slotlistarray[i].ChangeLinkOffset(SlotLinkOffset());
  }

  // Run for each insertion into bucket: a counter that insertions into crowded
  // buckets raise and the others drain. True when it doubled the bucket count.
  bool MonitorFullness(uint32_t bucket) {
    if (m_slotmask > 0x1FFEu) return false;
    m_fullness = m_fullness > 3 ? m_fullness - 3 : 0;
    const BucketList& list = m_slotlistarray[bucket];
    for (T* entry = list.Head(); entry; entry = list.Next(entry)) {
      if (++m_fullness > 13) {
        m_fullness = 0;
        SetBucketCount(2 * (m_slotmask + 1));
        return true;
      }
    }
    return false;
  }

  TSExplicitList<T, BTPL_OFFSET_UNSET> m_fulllist;  // all entries, newest at the end
  uint32_t m_fullness = 0;
  TSGrowableArray<BucketList> m_slotlistarray;
  uint32_t m_slotmask = 0xFFFFFFFFu;  // bucket count - 1; all ones while there are no buckets
};

// A hash table that keeps deleted entries on a free list and reuses them. A
// reused entry keeps the contents it had (its arrays keep their storage); its
// owner resets what it needs. Entries take no extra bytes.
template <class T, class K>
class TSHashTableReuse : public TSHashTable<T, K> {
public:
  using typename TSHashTable<T, K>::BucketList;

  TSHashTableReuse() { m_reuselist.ChangeLinkOffset(this->SlotLinkOffset()); }

  // Frees the free list's entries; entries still in the table are unlinked only
  // (see ~TSHashTable).
  ~TSHashTableReuse() override { FreeReuseList(); }

  // Moves the entry to the free list, undestroyed.
  void DeleteEntry(T* entry) override {
    this->Obj(entry)->m_linktofull.Unlink();
    // The free list reuses the bucket link, so this also takes the entry out of its bucket.
    m_reuselist.LinkNode(entry, BTPL_LINK_AFTER, nullptr);
  }

  T* NewEntry(BucketList* list, uint32_t extrabytes, uint32_t flags) override {
    if (extrabytes) SErrDisplayError(BRASK_ERR_ASSERT, BTPL_SOURCE, 2743, "!extrabytes", 0, 1);
    T* entry = m_reuselist.Head();
    if (!entry) entry = new (SMemAlloc(sizeof(T), typeid(T).name(), -2, flags | SMEM_FLAG_ZERO)) T;
    list->LinkNode(entry, BTPL_LINK_AFTER, nullptr);
    return entry;
  }

  // Frees every entry, in the table and on the free list, and the buckets.
  void Clear() override {
    this->InternalClear(false);
    FreeReuseList();
    this->ResetBuckets();
  }

private:
  void FreeReuseList() {
    while (T* entry = m_reuselist.Head()) {
      // Destroying the entry takes it off the free list.
      entry->~T();
      SMemFree(entry, typeid(T).name(), -2, 0);
    }
  }

  TSExplicitList<T, BTPL_OFFSET_UNSET> m_reuselist;
};
