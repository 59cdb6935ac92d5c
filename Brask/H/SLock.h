// Lock classes of the base library over POSIX threads.
//
//  - CCritSect: recursive; the holder may enter again and must leave as often.
//  - CDebugSCritSect: a CCritSect whose Enter and Leave take the caller's source
//    position, plus a CDebugLock record kept in a process-wide list that
//    DumpAllEntries prints. Nothing records tracking entries, so a dump shows only
//    its header line; the machinery is kept for debugging builds of callers.
//  - SRWLock: any number of readers or one writer.
//  - CLazyCritSect: a recursive lock that needs no constructor, for process-wide
//    tables that may be used before static constructors have run.
// No lock here is copyable. Locking failures of the system (which only happen on
// misuse) are not reported.
#pragma once

#include <cstdint>

// Room for the platform's lock objects, so that this header needs no platform
// include; the platform file checks the sizes and alignments.
struct SMutexStorage {
  alignas(8) unsigned char m_bytes[40];
};
struct SRWLockStorage {
  alignas(8) unsigned char m_bytes[56];
};
struct SCondStorage {
  alignas(8) unsigned char m_bytes[48];
};

class CCritSect {
public:
  CCritSect();
  ~CCritSect();
  CCritSect(const CCritSect&) = delete;
  CCritSect& operator=(const CCritSect&) = delete;

  void Enter();
  void Leave();
  // True when the lock was taken without waiting.
  bool TryEnter();

private:
  SMutexStorage m_mutex;
};

// One lock's record in the process-wide list of tracked locks. The newest record
// heads the list. Construction registers, destruction unregisters (and returns any
// tracking entries to the free list); both take the tracking mutex.
class CDebugLock {
public:
  CDebugLock();
  ~CDebugLock();
  CDebugLock(const CDebugLock&) = delete;
  CDebugLock& operator=(const CDebugLock&) = delete;

private:
  friend class CDebugSCritSect;

  uint32_t m_first;  // index of the first tracking entry, 0 = none
  CDebugLock* m_prev;
  CDebugLock* m_next;
};

class CDebugSCritSect {
public:
  CDebugSCritSect();
  ~CDebugSCritSect();
  CDebugSCritSect(const CDebugSCritSect&) = delete;
  CDebugSCritSect& operator=(const CDebugSCritSect&) = delete;

  // Recursive lock and unlock. file (may be null) and line name the caller; they are not recorded.
  void Enter(const char* file, int32_t line);
  void Leave(const char* file, int32_t line);
  // True when the lock was taken without waiting.
  bool TryEnter();

  // Prints every registered lock's tracking entries to standard error (SDebugPrintf),
  // after a header line. Any thread; takes the tracking mutex.
  static void DumpAllEntries();

private:
  // Order matters: the mutex exists before the record is registered and outlives its removal.
  CCritSect m_critsect;
  CDebugLock m_debugLock;
};

class SRWLock {
public:
  SRWLock();
  ~SRWLock();
  SRWLock(const SRWLock&) = delete;
  SRWLock& operator=(const SRWLock&) = delete;

  // Takes the lock exclusively when forWriting is nonzero, shared otherwise. file and
  // line name the caller and are not recorded. A writer must not enter again.
  void Enter(int32_t forWriting, const char* file, int32_t line);
  // As Enter, without waiting: true when the lock was taken.
  bool TryEnter(int32_t forWriting);
  // Releases what Enter or TryEnter took with the same forWriting.
  void Leave(int32_t forWriting, const char* file, int32_t line);

private:
  SRWLockStorage m_lock;
};

// A recursive lock that is plain zero-filled data until its first Enter creates the
// mutex. Only valid in zero-initialised storage: a static object, or a value-
// initialised one (`CLazyCritSect lock{}`). The mutex is never destroyed; the
// object must live as long as anyone may enter it.
class CLazyCritSect {
public:
  // Takes the lock (creating it first when needed) and returns holding it. True when
  // this call created the mutex, false otherwise.
  bool Enter();
  void Leave();

  int32_t m_spin;          // 0 free, 1 while a thread creates the mutex
  SMutexStorage* m_mutex;  // null until created; read and written atomically
  SMutexStorage m_storage;
};

// printf-style print to standard error; returns what the print returns.
int32_t SDebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
