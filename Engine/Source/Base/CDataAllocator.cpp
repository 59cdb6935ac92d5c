#include "Base/CDataAllocator.h"

#include <cstdio>
#include <cstring>

#include "SErr.h"
#include "SMem.h"

namespace {
constexpr uint32_t LINK = sizeof(void*);

void* NextOf(void* block) {
  void* next;
  memcpy(&next, block, sizeof(next));
  return next;
}

void SetNext(void* block, void* next) { memcpy(block, &next, sizeof(next)); }
}  // namespace

CDataAllocator::CDataAllocator(uint32_t blockSize, uint32_t blocksPerChunk)
    : m_blockSize(blockSize < LINK ? LINK : (blockSize + LINK - 1) / LINK * LINK),
      m_blocksPerChunk(blocksPerChunk ? blocksPerChunk : 1) {}

void* CDataAllocator::GetData(int32_t zero, const char* file, int32_t line) {
  if (!m_freeList) {
    if (!file || m_blocksPerChunk == 1) {
      file = __FILE__;
      line = __LINE__;
    }
    uint8_t* chunk = static_cast<uint8_t*>(SMemAlloc(m_blockSize * m_blocksPerChunk + LINK, file, line, 0));
    SetNext(chunk, m_chunkList);
    m_chunkList = chunk;
    // Thread the blocks in address order so they are handed out front to back.
    uint8_t* block = chunk + LINK;
    for (uint32_t i = 0; i + 1 < m_blocksPerChunk; ++i, block += m_blockSize) SetNext(block, block + m_blockSize);
    SetNext(block, nullptr);
    m_freeList = chunk + LINK;
  }
  void* block = m_freeList;
  m_freeList = NextOf(block);
  if (zero) memset(block, 0, m_blockSize);
  ++m_dataUsed;
  return block;
}

void CDataAllocator::PutData(void* block) {
  if (m_dataUsed == 0) SErrDisplayError(BRASK_ERR_ASSERT, __FILE__, __LINE__, "m_dataUsed > 0", 0, 1);
  SetNext(block, m_freeList);
  m_freeList = block;
  --m_dataUsed;
}

void CDataAllocator::Destroy(const char* file, int32_t line) {
  if (!file) {
    file = __FILE__;
    line = __LINE__;
  }
  if (m_dataUsed) {
    // A leak is worth a report but not the end of the run (this happens at shutdown),
    // so it does not go through the fatal error report.
    fprintf(stderr, "CDataAllocator@0x%08llx: leaked %u: %s(%d) [%u][%u]\n",
            static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(this)), m_dataUsed, file, line,
            m_blocksPerChunk, m_blockSize);
    fflush(stderr);
  }
  while (m_chunkList) {
    void* chunk = m_chunkList;
    m_chunkList = NextOf(chunk);
    SMemFree(chunk, file, line, 0);
  }
  m_dataUsed = 0;
  m_freeList = nullptr;
}
