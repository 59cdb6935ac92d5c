/*
 * Divides one device pool into blocks that cover it without gaps, listed in address order. Alloc
 * splits a free block and evicts blocks in use when none is large enough; Free merges a returned
 * block with free neighbours, so two free blocks never stay side by side. Merged records wait in
 * m_spare with their device buffers until NewBlock reuses them. An owner learns of an eviction
 * only by finding its field null.
 */
#include "MapObjBuffer.h"

#include <new>

#include "Gx/GxApi/GxApi.h"
#include "SErr.h"
#include "SMem.h"

VBBList::Block* VBBList::NewBlock(uint32_t base, uint32_t size) {
  Block* block = m_spare.Head();
  if (block) {
    m_spare.UnlinkNode(block);
  } else {
    block = new (SMEM_ALLOC(sizeof(Block))) Block();
    block->m_buffer = GxBufCreate(m_pool, 1, size, base);
  }
  block->m_base = base;
  block->m_size = size;
  block->m_timer = 0.0f;
  block->m_clientPtr = nullptr;
  // A spare record's buffer still describes its former range, so base and size are set again.
  // Linking the block into m_blocks is left to the caller.
  GxBufSetBase(block->m_buffer, base);
  GxBufChange(block->m_buffer, 1, size);
  GxBufInvalidate(block->m_buffer);
  return block;
}

void VBBList::Create(EGxPoolTarget target, EGxPoolUsage usage, uint32_t size) {
  BRASK_ASSERT(!m_pool && size > 0);
  m_pool = GxPoolCreate(target, usage, size);
  m_blocks.LinkNode(NewBlock(0, size), BTPL_LINK_BEFORE);
}

void VBBList::Destroy() {
  if (!m_pool) {
    return;
  }
  // Blocks still given out are taken back: their owners' fields are cleared.
  Block* block = m_blocks.Head();
  while (block) {
    // Free may take both neighbours out of the list, so the walk starts again at the head.
    if (block->m_clientPtr) {
      Free(block);
      block = m_blocks.Head();
    } else {
      block = m_blocks.Next(block);
    }
  }
  BRASK_ASSERT(m_blocks.Head() && !m_blocks.Next(m_blocks.Head()));
  m_spare.LinkNode(m_blocks.Head(), BTPL_LINK_BEFORE);
  while (Block* block = m_spare.Head()) {
    m_spare.UnlinkNode(block);
    GxBufDestroy(block->m_buffer);
    block->~Block();
    SMEM_FREE(block);
  }
  GxPoolDestroy(m_pool);
  m_pool = nullptr;
}

// The client field must not hold a block yet, as it is overwritten without a Free, and must stay
// at its address while the block is out, because Free writes through it.
void VBBList::Alloc(Block** client, uint32_t itemSize, uint32_t count) {
  BRASK_ASSERT(m_pool);
  BRASK_ASSERT(client && itemSize > 0);
  *client = nullptr;
  // One item more covers rounding the block's start up to a multiple of the item size.
  uint64_t wide = uint64_t(itemSize) * (uint64_t(count) + 1);
  if (wide >= GxPoolSize(m_pool)) {
    return;
  }
  uint32_t need = uint32_t(wide);
  for (;;) {
    Block* smallest = nullptr;
    for (Block* block = m_blocks.Head(); block; block = m_blocks.Next(block)) {
      // Strictly larger, so that the remainder split off is never empty.
      if (!block->m_clientPtr && block->m_size > need) {
        Block* rest = NewBlock(block->m_base + need, block->m_size - need);
        m_blocks.LinkNode(rest, BTPL_LINK_AFTER, block);
        block->m_size = need;
        block->m_clientPtr = client;
        *client = block;
        // Only the buffer gets the rounded start; m_base stays put so that blocks remain adjacent.
        // For 100 items of 12 bytes at base 1000, need is 1212 and start is 1008, ending at 2208,
        // within the block's end of 2212.
        uint32_t start = (block->m_base + itemSize - 1) / itemSize * itemSize;
        GxBufSetBase(block->m_buffer, start);
        GxBufChange(block->m_buffer, itemSize, count);
        GxBufInvalidate(block->m_buffer);
        CheckInvariants();
        return;
      }
      if (block->m_clientPtr && (!smallest || block->m_size < smallest->m_size)) {
        smallest = block;
      }
    }
    // Nothing to evict, or only blocks larger than the request: no room.
    if (!smallest || smallest->m_size > need) {
      return;
    }
    Free(smallest);
  }
}

void VBBList::Free(Block* block) {
  BRASK_ASSERT(block && block->m_clientPtr);
  *block->m_clientPtr = nullptr;
  block->m_clientPtr = nullptr;
  block->m_timer = 0.0f;
  // The link is the record's first member: the previous link is the previous record.
  Block* prev = m_blocks.Head() == block ? nullptr : reinterpret_cast<Block*>(block->m_link.m_prevlink);
  Block* next = m_blocks.Next(block);
  // Free neighbours are absorbed into this record: 100 free bytes at 0, this block's 50 at 100 and
  // 30 free after it become 180 bytes at 0.
  if (prev && !prev->m_clientPtr) {
    block->m_base = prev->m_base;
    block->m_size += prev->m_size;
    m_spare.LinkNode(prev, BTPL_LINK_BEFORE);
  }
  if (next && !next->m_clientPtr) {
    block->m_size += next->m_size;
    m_spare.LinkNode(next, BTPL_LINK_BEFORE);
  }
  GxBufSetBase(block->m_buffer, block->m_base);
  GxBufChange(block->m_buffer, 1, block->m_size);
  GxBufInvalidate(block->m_buffer);
  CheckInvariants();
}

// Walks the list once, checking that each block starts where the last ended, that no two free
// blocks touch and that the sizes add up to the pool.
void VBBList::CheckInvariants() const {
  uint32_t next = 0;
  bool prevFree = false;
  for (Block* block = m_blocks.Head(); block; block = m_blocks.Next(block)) {
    BRASK_ASSERT(block->m_base == next);
    bool free = block->m_clientPtr == nullptr;
    BRASK_ASSERT(!(free && prevFree));
    prevFree = free;
    next += block->m_size;
  }
  BRASK_ASSERT(next == GxPoolSize(m_pool));
}
