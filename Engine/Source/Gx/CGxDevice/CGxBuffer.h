// Buffer pools (blocks of interface memory) and the buffers (item ranges) inside them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "BTPLArray.h"
#include "BTPLList.h"
#include "Gx/CGxDevice/CGxTypes.h"

class CGxPool;

class CGxBuf {
public:
  TSLink<CGxBuf> m_poolLink;    // in the pool's m_bufList
  TSLink<CGxBuf> m_deviceLink;  // in the device's m_bufList
  CGxPool* m_pool = nullptr;
  uint32_t m_itemSize = 0;
  uint32_t m_itemCount = 0;
  uint32_t m_size = 0;     // item size x item count
  uint32_t m_base = 0;     // byte offset inside the pool
  uint8_t m_valid = 0;     // set by unlock and upload
  uint8_t m_unlocked = 1;  // whether the interface kept the data at the last unlock
  uint8_t m_changed = 0;   // set by lock and upload, cleared when bound for drawing
};

typedef TSExplicitList<CGxBuf, offsetof(CGxBuf, m_poolLink)> CGxPoolBufList;
typedef TSExplicitList<CGxBuf, offsetof(CGxBuf, m_deviceLink)> CGxDeviceBufList;

class CGxPool : public TSLinkedNode<CGxPool> {
public:
  uint32_t m_target = GxPoolTarget_Vertex;
  uint32_t m_usage = GxPoolUsage_Static;
  uint32_t m_size = 0;
  void* m_apiSpecific = nullptr;  // the interface object, owned by the concrete device
  void* m_mem = nullptr;          // memory of the last lock
  uint32_t m_streamPos = 0;       // stream write position; 0 after a discard
  CGxPoolBufList m_bufList;

  // Stream pools only: every buffer becomes invalid and writing starts again at 0.
  void Discard();
  // Every buffer of the pool becomes invalid (its interface memory was replaced).
  void Invalidate();
};

// System memory that stands in for interface memory the interface would not map.
class EmergencyMem {
public:
  // Grows the block to at least size bytes (never shrinks) and locks it; fatal when locked.
  void* Lock(uint32_t size);
  // Fatal when not locked.
  void Unlock();

  TSGrowableArray<uint8_t> m_mem;
  uint32_t m_locked = 0;
};
