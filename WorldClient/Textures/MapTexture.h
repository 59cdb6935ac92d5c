// Map textures and the far terrain's vertex blocks.
//
// LoadMapTexture: the textures of terrain layers, map-object materials and detail
// doodads: trilinear, wrapped, with the world's anisotropy. A file that cannot be
// read gives the texture manager's default texture and a system message.
//
// FVBBList: a small least-recently-used cache of equal vertex-buffer blocks in one
// device pool; each owner keeps the address of its block slot in the block, and a
// block taken away clears its owner's slot. Main thread only.
#pragma once

#include <cstdint>

#include "BTPLList.h"
#include "Base/Base.h"
#include "Gx/CGxDevice/CGxTypes.h"

class CGxBuf;
class CGxPool;

HTEXTURE LoadMapTexture(const char* fileName);

class FVBBList {
public:
  struct Block : TSLinkedNode<Block> {
    uint32_t lastUsed = 0;
    CGxBuf* buffer = nullptr;
    Block** client = nullptr;
  };

  void Init(EGxPoolTarget target, EGxPoolUsage usage, uint32_t itemSize, uint32_t itemsPerBlock, uint32_t blockCount);
  // Every block must have been given back (fatal otherwise).
  void Destroy();
  // Gives the slot a block, taking the least recently used one when the use stamps
  // spread by more than 10; leaves the slot null when no block can be had.
  void Acquire(Block** clientSlot);
  void Take(Block** clientSlot);
  // Null is ignored; the owner's slot is cleared.
  void Release(Block* block);

  TSList<Block> m_freeList;
  TSList<Block> m_usedList;
  CGxPool* m_pool = nullptr;
  Block* m_blocks = nullptr;
  uint32_t m_blockCount = 0;
};
