/*
 * Loads wrapped, trilinear textures by file name and keeps a fixed set of equal buffer blocks for
 * owners that hold a pointer slot each. Init cuts one device pool into blocks, Acquire and Take
 * lend them out, and Release returns them. While a block is lent, it and its owner's slot point at
 * each other, so either side can be found from the other.
 */
#include "MapTexture.h"

#include <new>

#include "Base/Status.h"
#include "Gx/GxApi/GxApi.h"
#include "SErr.h"
#include "SMem.h"
#include "Services/SysMsg/SysMsg.h"
#include "Services/Texture/Texture.h"
#include "WorldState.h"

HTEXTURE LoadMapTexture(const char* fileName) {
  CGxTexFlags flags;
  flags.m_filter = GxTex_LinearMipLinear;
  flags.m_wrapU = 1;
  flags.m_wrapV = 1;
  flags.m_maxAnisotropy = uint32_t(CWorldState::s_anisotropy);
  CStatus status;
  // Archive data must not end the program: a missing file draws with the default
  // texture, and the status says which file it was.
  HTEXTURE texture = TextureCreate(fileName, flags, &status, 0);
  SysMsgAddStatus(status, 2);
  return texture;
}

// Block i starts i x blockBytes into the pool: with 12-byte items, 100 to a block, block 2 starts
// at byte 2,400.
void FVBBList::Init(EGxPoolTarget target, EGxPoolUsage usage, uint32_t itemSize, uint32_t itemsPerBlock,
                    uint32_t blockCount) {
  uint32_t blockBytes = itemSize * itemsPerBlock;
  m_pool = GxPoolCreate(target, usage, blockBytes * blockCount);
  m_blocks = static_cast<Block*>(SMEM_ALLOC(sizeof(Block) * blockCount));
  m_blockCount = blockCount;
  for (uint32_t i = 0; i < blockCount; ++i) {
    Block* block = new (&m_blocks[i]) Block();
    block->buffer = GxBufCreate(m_pool, itemSize, itemsPerBlock, i * blockBytes);
    m_freeList.LinkNode(block, BTPL_LINK_BEFORE);
  }
}

void FVBBList::Destroy() {
  BRASK_VALIDATE(m_usedList.IsEmpty(), "list.IsEmpty()");
  for (uint32_t i = 0; i < m_blockCount; ++i) {
    GxBufDestroy(m_blocks[i].buffer);
    // The blocks were built by placement new in raw memory, so their destructors are run by hand
    // before it is freed.
    m_blocks[i].~Block();
  }
  if (m_blocks) SMEM_FREE(m_blocks);
  m_blocks = nullptr;
  m_blockCount = 0;
  if (m_pool) GxPoolDestroy(m_pool);
  m_pool = nullptr;
}

void FVBBList::Acquire(Block** clientSlot) {
  if (m_freeList.IsEmpty()) {
    Block* oldest = nullptr;
    uint32_t newest = 0;
    for (Block* b = m_usedList.Head(); b; b = m_usedList.Next(b)) {
      if (!oldest || b->lastUsed < oldest->lastUsed) oldest = b;
      if (b->lastUsed > newest) newest = b->lastUsed;
    }
    // With stamps from 100 to 110 the spread is 10 and nothing is taken; at 111 the block stamped
    // 100 goes.
    if (!oldest || newest - oldest->lastUsed <= 10) return;
    Release(oldest);
  }
  Take(clientSlot);
}

void FVBBList::Take(Block** clientSlot) {
  BRASK_VALIDATE(clientSlot, "client");
  BRASK_VALIDATE(!m_freeList.IsEmpty(), "!freeList.IsEmpty()");
  Block* block = m_freeList.Head();
  m_usedList.LinkNode(block, BTPL_LINK_BEFORE);
  GxBufInvalidate(block->buffer);
  block->client = clientSlot;
  *clientSlot = block;
}

void FVBBList::Release(Block* block) {
  if (!block) return;
  if (block->client) *block->client = nullptr;
  block->client = nullptr;
  m_freeList.LinkNode(block, BTPL_LINK_BEFORE);
}
