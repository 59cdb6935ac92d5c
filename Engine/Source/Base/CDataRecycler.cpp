/*
 * Keeps released objects on one lock-free stack and spare nodes on another, and moves nodes
 * between the two. Put reserves a place, takes a spare node, fills it and pushes it on the stored
 * list; Get pops it, gives the place back and returns the node to the spares. Nodes live in blocks
 * that Put allocates when the spares run out and that Clear frees.
 */
#include "Base/CDataRecycler.h"

#include "SErr.h"
#include "SInterlocked.h"
#include "SMem.h"

// One kept object. next is read by a thread whose pop may yet fail while another
// thread relinks the node, so it is accessed atomically.
struct CDataRecycler::NODE {
  NODE* next;
  void* object;
  uint32_t size;
};

namespace {
constexpr int ADDRESS_BITS = 48;
constexpr uint64_t ADDRESS_MASK = (uint64_t{1} << ADDRESS_BITS) - 1;

using NODE = CDataRecycler::NODE;

NODE* HeadNode(int64_t head) { return reinterpret_cast<NODE*>(static_cast<uintptr_t>(uint64_t(head) & ADDRESS_MASK)); }

int64_t MakeHead(NODE* node, int64_t previous) {
  // Each new head counts one up from the head it replaces. The count has 16 bits and wraps: 0xFFFF
  // + 1 is 0x10000, whose set bit the shift by 48 pushes out, leaving 0.
  uint64_t counter = (uint64_t(previous) >> ADDRESS_BITS) + 1;
  return int64_t((counter << ADDRESS_BITS) | (reinterpret_cast<uintptr_t>(node) & ADDRESS_MASK));
}

NODE* LoadNext(NODE* node) { return __atomic_load_n(&node->next, __ATOMIC_RELAXED); }
void StoreNext(NODE* node, NODE* next) { __atomic_store_n(&node->next, next, __ATOMIC_RELAXED); }

// Pushes the chain first..last (already linked) onto the stack.
void Push(volatile int64_t* head, NODE* first, NODE* last) {
  int64_t old = SInterlockedRead64(head);
  for (;;) {
    // Linked again on each try, because a failed exchange means that the list now has another
    // first node.
    StoreNext(last, HeadNode(old));
    int64_t desired = MakeHead(first, old);
    int64_t seen = SInterlockedCompareExchange64(head, &desired, &old);
    if (seen == old) return;
    old = seen;
  }
}

NODE* Pop(volatile int64_t* head) {
  int64_t old = SInterlockedRead64(head);
  for (;;) {
    NODE* node = HeadNode(old);
    if (!node) return nullptr;
    // The node may be taken and relinked meanwhile; the counter in the head makes the
    // exchange fail then, so a stale next is never installed.
    int64_t desired = MakeHead(LoadNext(node), old);
    int64_t seen = SInterlockedCompareExchange64(head, &desired, &old);
    if (seen == old) return node;
    old = seen;
  }
}
}  // namespace

CDataRecycler::CDataRecycler(uint32_t nodesPerBlock, int32_t capacity) {
  if (capacity < 1) capacity = 1;
  if (nodesPerBlock == 0) nodesPerBlock = 1;
  if (nodesPerBlock > uint32_t(capacity)) nodesPerBlock = uint32_t(capacity);
  m_placesLeft = capacity;
  m_nodesPerBlock = nodesPerBlock;
}

CDataRecycler::~CDataRecycler() {}

void* CDataRecycler::Alloc(uint32_t bytes, uint32_t* sizeOut, const char* file, int32_t line) {
  void* object = SMemAlloc(bytes, file, line, 0);
  if (sizeOut) *sizeOut = bytes;
  return object;
}

void* CDataRecycler::ReAlloc(void* object, uint32_t bytes, uint32_t* sizeOut, const char* file, int32_t line) {
  void* result = SMemReAlloc(object, bytes, file, line, 0);
  if (sizeOut) *sizeOut = bytes;
  return result;
}

void CDataRecycler::Free(void* object, const char* file, int32_t line) {
  if (!file) {
    file = __FILE__;
    line = __LINE__;
  }
  SMemFree(object, file, line, 0);
}

void CDataRecycler::Get(void** object, uint32_t* size) {
  NODE* node = Pop(&m_storedList);
  if (!node) {
    *object = nullptr;
    *size = 0;
    return;
  }
  *object = node->object;
  *size = node->size;
  SInterlockedIncrement(&m_placesLeft);
  // The node goes back last: once it is on the free list, another thread's Put may overwrite its
  // object and size.
  Push(&m_freeNodeList, node, node);
}

void CDataRecycler::Put(void* object, uint32_t size, const char* file, int32_t line) {
  // The place is reserved before the object is stored. With capacity 2, two calls bring the count
  // to 0; a third sees -1, undoes its decrement and frees the object.
  if (SInterlockedDecrement(&m_placesLeft) < 0) {
    SInterlockedIncrement(&m_placesLeft);
    Free(object, file, line);
    return;
  }
  NODE* node;
  // A loop, since other threads may take all the nodes of a new block before this one pops again.
  while (!(node = Pop(&m_freeNodeList))) {
    // One link word, then the nodes: with 8-byte pointers a node takes 24 bytes, so 16 nodes need
    // 8 + 384 = 392.
    uint32_t bytes = uint32_t(sizeof(void*) + m_nodesPerBlock * sizeof(NODE));
    uint8_t* block = static_cast<uint8_t*>(SMemAlloc(bytes, "CDataRecycler", __LINE__, 0));
    // The head packs addresses into 48 bits, which every user-space address of this
    // platform fits.
    BRASK_ASSERT((reinterpret_cast<uintptr_t>(block) & ~ADDRESS_MASK) == 0);
    void* oldBlock = m_blockList;
    // The link word must hold the old head before the block becomes visible, so it is written anew
    // on each retry.
    for (;;) {
      *reinterpret_cast<void**>(block) = oldBlock;
      void* seen = SInterlockedCompareExchangePointer(&m_blockList, block, oldBlock);
      if (seen == oldBlock) break;
      oldBlock = seen;
    }
    NODE* nodes = reinterpret_cast<NODE*>(block + sizeof(void*));
    for (uint32_t i = 0; i + 1 < m_nodesPerBlock; ++i) StoreNext(&nodes[i], &nodes[i + 1]);
    Push(&m_freeNodeList, &nodes[0], &nodes[m_nodesPerBlock - 1]);
  }
  node->object = object;
  node->size = size;
  Push(&m_storedList, node, node);
}

void CDataRecycler::Clear() {
  while (NODE* node = Pop(&m_storedList)) {
    Free(node->object, nullptr, 0);
    SInterlockedIncrement(&m_placesLeft);
  }
  int64_t empty = 0;
  int64_t old = SInterlockedRead64(&m_freeNodeList);
  // The spare nodes lie inside the blocks freed below, so their list is emptied first; otherwise a
  // later Put would pop freed memory.
  SInterlockedCompareExchange64(&m_freeNodeList, &empty, &old);
  void* block = SInterlockedExchangePointer(&m_blockList, nullptr);
  while (block) {
    void* next = *reinterpret_cast<void**>(block);
    SMemFree(block, "CDataRecycler", __LINE__, 0);
    block = next;
  }
}
