// The device buffers of map-object groups: one vertex pool and one index pool, each cut
// into blocks by a VBBList. A group gets a block when it is drawn and loses it when it
// was not drawn for 30 seconds or when room is needed for another (the smallest block
// in use goes first, so that large groups keep theirs).
//
// Main thread only.
#pragma once

#include <cstdint>

#include "BTPLList.h"
#include "Gx/CGxDevice/CGxTypes.h"

class CGxBuf;
class CGxPool;

class VBBList {
public:
  struct Block {
    TSLink<Block> m_link;
    float m_timer = 0.0f;
    uint32_t m_base = 0;  // byte offset in the pool
    uint32_t m_size = 0;  // bytes
    CGxBuf* m_buffer = nullptr;
    // The owner's field that points to this block; null for a free block.
    Block** m_clientPtr = nullptr;
  };

  void Create(EGxPoolTarget target, EGxPoolUsage usage, uint32_t size);
  // Every block must be free again (fatal otherwise).
  void Destroy();
  // Gives *client a block for count items of itemSize bytes, or leaves it null when no
  // room can be made without evicting a block larger than the request.
  void Alloc(Block** client, uint32_t itemSize, uint32_t count);
  // Returns a block; the owner's field is cleared.
  void Free(Block* block);

  CGxPool* Pool() const { return m_pool; }
  // The blocks in address order (for tests and the invariant checks).
  Block* Head() const { return m_blocks.Head(); }
  Block* Next(Block* block) const { return m_blocks.Next(block); }

private:
  struct LinkPolicy {
    static TSLink<Block>* Link(Block* node, int32_t) { return &node->m_link; }
  };
  typedef TSList<Block, LinkPolicy> BlockList;

  Block* NewBlock(uint32_t base, uint32_t size);
  void CheckInvariants() const;

  CGxPool* m_pool = nullptr;
  BlockList m_spare;
  BlockList m_blocks;
};

// The two lists (created by MapObjInitialize).
VBBList* MapObjVertexBufferList();
VBBList* MapObjIndexBufferList();
