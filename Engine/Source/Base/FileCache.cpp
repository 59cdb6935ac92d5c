#include "Base/FileCache.h"

#include <cstring>

#include "BTPLHash.h"
#include "BTPLList.h"
#include "Os/OsFile.h"
#include "SErr.h"
#include "SFile.h"
#include "SLock.h"
#include "SLog.h"
#include "SMem.h"
#include "SStr.h"

// A check of the cache's own state, reported with the given text.
#define FILECACHE_ASSERT(expr, text)                                                 \
  do {                                                                               \
    if (!(expr)) SErrDisplayError(BRASK_ERR_ASSERT, __FILE__, __LINE__, text, 0, 1); \
  } while (0)

namespace {

const char kDumpRule[] = "-----------------------------------------------------------------";
static_assert(sizeof(kDumpRule) == 66, "the dump's rule is 65 characters");

// Game names as the file system and the key hash see them: ASCII case and the
// separator folded, so that every spelling of one file finds one entry.
inline uint8_t FoldNameChar(uint8_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 'a' + 'A');
  return c == '/' ? '\\' : c;
}

class FileNameKey : public HASHKEY_STR {
public:
  bool Equals(const char* string) const {
    if (!m_str) return false;
    const uint8_t* a = reinterpret_cast<const uint8_t*>(m_str);
    const uint8_t* b = reinterpret_cast<const uint8_t*>(string);
    for (;; ++a, ++b) {
      uint8_t fa = FoldNameChar(*a);
      if (fa != FoldNameChar(*b)) return false;
      if (!fa) return true;
    }
  }
};

// One cached file; its key holds the name as the latest caller wrote it.
struct PrefetchNode : TSHashObject<PrefetchNode, FileNameKey>, TSLinkedNode<PrefetchNode> {
  uint8_t* data = nullptr;  // size bytes and a zero byte
  uint32_t size = 0;
  SFILEOVERLAPPED overlapped = {};
  // The file system queues no read for an empty file, so its record is never
  // signalled; only a queued read may be waited for.
  bool readQueued = false;
  int32_t refCount = 0;
};

struct UncachableNode : TSHashObject<UncachableNode, FileNameKey> {};

struct FileCacheState {
  TSHashTable<PrefetchNode, FileNameKey> files;
  TSList<PrefetchNode> useList;  // least recently used first
  uint32_t fileCount = 0;
  TSHashTable<UncachableNode, FileNameKey> uncachable;
  CDebugSCritSect lock;
};

// Made on first use, so that no other static object can reach the cache before it exists.
FileCacheState& State() {
  static FileCacheState s_state;
  return s_state;
}

class CacheLock {
public:
  CacheLock() { State().lock.Enter(__FILE__, __LINE__); }
  ~CacheLock() { State().lock.Leave(__FILE__, __LINE__); }
  CacheLock(const CacheLock&) = delete;
  CacheLock& operator=(const CacheLock&) = delete;
};

void FileCacheWait(PrefetchNode* theFile) {
  FILECACHE_ASSERT(theFile != nullptr, "theFile != __null");
  if (theFile->readQueued) SFileWaitOverlapped(&theFile->overlapped);
}

// Frees a cached file; its read must have been waited for or never queued.
void FreeNode(PrefetchNode* node) {
  if (node->data) SFileUnloadFile(node->data);
  node->data = nullptr;
  SFileDestroyOverlapped(&node->overlapped);
  // The entry's destructor takes it out of its bucket and the use list and frees the name.
  State().files.Delete(node);
}

void DeleteCachedFile(PrefetchNode* node) {
  FILECACHE_ASSERT(node->refCount == 0, "refCount == 0");
  // The read thread still writes into the data and signals the record until it is done.
  FileCacheWait(node);
  FreeNode(node);
  --State().fileCount;
}

bool IsUncachable(const char* fileName) { return State().uncachable.Ptr(fileName) != nullptr; }

// The cached entry for the name, read (maybe in the background) when absent; null
// when the file cannot be read. The entry becomes the most recently used one.
PrefetchNode* FileCacheLoad(const char* fileName) {
  FileCacheState& s = State();
  if (PrefetchNode* node = s.files.Ptr(fileName)) {
    s.useList.LinkNode(node, BTPL_LINK_BEFORE, nullptr);
    node->m_key.Set(fileName);
    return node;
  }
  if (s.fileCount >= FILECACHE_MAX_FILES) DeleteCachedFile(s.useList.Head());

  PrefetchNode* node = s.files.New(fileName);
  s.useList.LinkNode(node, BTPL_LINK_BEFORE, nullptr);
  SFileCreateOverlapped(&node->overlapped);
  void* data = nullptr;
  uint32_t size = 0;
  if (!SFileLoadFile(fileName, &data, &size, 1, &node->overlapped)) {
    FreeNode(node);
    return nullptr;
  }
  node->data = static_cast<uint8_t*>(data);
  node->size = size;
  node->readQueued = size != 0;
  node->refCount = 0;
  ++s.fileCount;
  return node;
}

}  // namespace

bool FileCacheOpenFile(const char* fileName, const void** data, uint32_t* size) {
  BRASK_VALIDATE(fileName, "fileName");
  BRASK_VALIDATE(data, "data");
  CacheLock lock;
  PrefetchNode* theFile = FileCacheLoad(fileName);
  if (!theFile) return false;
  FileCacheWait(theFile);
  FILECACHE_ASSERT(theFile->refCount >= 0, "theFile->refCount >= 0");
  ++theFile->refCount;
  *data = theFile->data;
  if (size) *size = theFile->size;
  return true;
}

void FileCacheCloseFile(const char* fileName) {
  BRASK_VALIDATE(fileName, "fileName");
  CacheLock lock;
  PrefetchNode* theFile = State().files.Ptr(fileName);
  FILECACHE_ASSERT(theFile, "theFile");
  FILECACHE_ASSERT(theFile->refCount > 0, "theFile->refCount > 0");
  --theFile->refCount;
}

bool FileCacheLoadFile(const char* fileName, void** fileBuffer, uint32_t* bytes) {
  BRASK_VALIDATE(fileName, "fileName");
  BRASK_VALIDATE(fileBuffer, "fileBuffer");
  *fileBuffer = nullptr;
  if (bytes) *bytes = 0;
  CacheLock lock;
  uint32_t size = 0;
  if (IsUncachable(fileName)) {
    if (!SFileLoadFile(fileName, fileBuffer, &size, 1, nullptr)) return false;
  } else {
    const void* data = nullptr;
    if (!FileCacheOpenFile(fileName, &data, &size)) return false;
    // The file system never hands out a size that leaves no room for the zero byte.
    void* copy = SMemAlloc(size + 1, __FILE__, __LINE__);
    memcpy(copy, data, size + 1u);
    FileCacheCloseFile(fileName);
    *fileBuffer = copy;
  }
  if (bytes) *bytes = size;
  return true;
}

bool FileCachePrefetch(const char* fileName) {
  BRASK_VALIDATE(fileName, "fileName");
  CacheLock lock;
  if (IsUncachable(fileName)) return false;
  return FileCacheLoad(fileName) != nullptr;
}

bool FileCacheIsReady(const char* fileName) {
  BRASK_VALIDATE(fileName, "fileName");
  CacheLock lock;
  PrefetchNode* node = State().files.Ptr(fileName);
  if (!node) return false;
  return !node->readQueued || SFileIsOverlappedComplete(&node->overlapped);
}

void FileCacheSetUncachable(const char* fileName) {
  BRASK_VALIDATE(fileName, "fileName");
  CacheLock lock;
  if (!IsUncachable(fileName)) State().uncachable.New(fileName);
}

void FileCacheClearUncachable(const char* fileName) {
  BRASK_VALIDATE(fileName, "fileName");
  CacheLock lock;
  if (UncachableNode* node = State().uncachable.Ptr(fileName)) State().uncachable.Delete(node);
}

void FileCacheFlush() {
  CacheLock lock;
  FileCacheState& s = State();
  while (PrefetchNode* node = s.useList.Head()) DeleteCachedFile(node);
}

void FileCacheDump() {
  OsCreateDirectory("Logs", false);
  HSLOG log = 0;
  if (!SLogCreate("Logs\\BaseFileCacheDump.txt", 0, &log)) return;
  SLogSetTimestamps(log, 0);
  {
    // Under the lock: another thread's load may change the use list at any time.
    CacheLock lock;
    FileCacheState& s = State();
    SLogWrite(log, "%s", kDumpRule);
    SLogWrite(log, "Base File Cache:");
    // Sizes are unsigned and their sum may pass 4 GB.
    uint64_t total = 0;
    uint32_t files = 0;
    for (PrefetchNode* node = s.useList.Head(); node; node = s.useList.Next(node)) {
      SLogWrite(log, "%8u: %s (%d)", node->size, node->m_key.GetString(), node->refCount);
      total += node->size;
      ++files;
    }
    SLogWrite(log, "TOTAL - %llu bytes for %u files", static_cast<unsigned long long>(total), files);
  }
  SLogClose(log);
}

void FileCacheDestroy() {
  CacheLock lock;
  FileCacheFlush();
  State().files.Clear();
  State().uncachable.Clear();
}
