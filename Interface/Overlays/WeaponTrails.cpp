/*
 * Creates, starts, stops and destroys weapon trails and owns the memory of trails and their
 * swings. A trail hooks itself into its model as a custom geoset, so drawing the model calls
 * WeaponTrailRender with the trail as its parameter. Each start adds a swing and sets a timer;
 * when it fires, the handler only raises a flag, and later draws lower the alpha and end the
 * emission. Trails must be destroyed before the world is left, since that frees the blocks they
 * occupy.
 */
#include "WeaponTrails.h"

#include <cstring>
#include <new>

#include "ConsoleVar.h"
#include "Evt/EvtApi.h"
#include "Model/Render/ModelBounds.h"
#include "Model/Render/ModelInstance.h"
#include "SErr.h"
#include "SMem.h"
#include "SStr.h"
#include "Services/SysMsg/SysMsg.h"
#include "WeaponTrailsInternal.h"

using NQuorrel::C3Vector;

namespace {

// Fixed-size blocks, 100 a chunk; freed blocks are handed out again. Destroying
// reports the blocks still allocated and frees every chunk.
class TrailBlocks {
public:
  // Sizes are rounded up to a multiple of 16, for example 40 to 48, so blocks keep the chunk's
  // 16-byte spacing.
  TrailBlocks(uint32_t blockBytes, const char* tag) : m_blockBytes((blockBytes + 15u) & ~15u), m_tag(tag) {}

  void* Alloc() {
    if (!m_free) Grow();
    void* block = m_free;
    // A free block stores the link to the next one in its first bytes, so the link is read before
    // the fill overwrites it.
    memcpy(&m_free, block, sizeof(void*));
    memset(block, 0xEE, m_blockBytes);
    ++m_live;
    return block;
  }
  void Free(void* block) {
    memset(block, 0xDD, m_blockBytes);
    // The link is written after the fill, which would otherwise wipe it.
    memcpy(block, &m_free, sizeof(void*));
    m_free = block;
    --m_live;
  }
  void Destroy() {
    if (m_live) SysMsgPrintf(2, SYSMSG_CAT_MODELS, "%u %s blocks still allocated", m_live, m_tag);
    while (m_chunks) {
      void* next;
      // The link lies inside the chunk, so it is read before the chunk is freed.
      memcpy(&next, m_chunks, sizeof(void*));
      SMemFree(m_chunks, m_tag, -2, 0);
      m_chunks = next;
    }
    m_free = nullptr;
    m_live = 0;
  }

private:
  static constexpr uint32_t kBlocksPerChunk = 100;
  void Grow() {
    // The chunk's first 16 bytes link the chunks; the blocks follow.
    uint8_t* chunk = static_cast<uint8_t*>(SMemAlloc(16 + kBlocksPerChunk * m_blockBytes, m_tag, -2, 0));
    memcpy(chunk, &m_chunks, sizeof(void*));
    m_chunks = chunk;
    // Runs from the last block to the first, so the free list hands blocks out in address order.
    for (uint32_t i = kBlocksPerChunk; i-- > 0;) {
      void* block = chunk + 16 + i * m_blockBytes;
      memcpy(block, &m_free, sizeof(void*));
      m_free = block;
    }
  }

  uint32_t m_blockBytes;
  const char* m_tag;
  void* m_chunks = nullptr;
  void* m_free = nullptr;
  uint32_t m_live = 0;
};

TrailBlocks s_trailBlocks(sizeof(WTOBJECT), "WTOBJECT");
TrailBlocks s_swingBlocks(sizeof(SWING), "SWING");
int32_t s_trailSwitch = 1;

bool TrailSwitchChanged(CVar*, const char*, const char* value, uintptr_t) {
  s_trailSwitch = SStrToInt(value);
  return true;
}

int32_t DiscontinueTimerHandler(const EVENT_DATA_TIMER*, uintptr_t param) {
  WTOBJECT* trail = reinterpret_cast<WTOBJECT*>(param);
  BRASK_VALIDATE(trail, "trail");
  // The timer has fired, so its id is forgotten and KillTimer will not cancel it later.
  trail->discontinueTimer = 0;
  trail->flags |= WEAPON_TRAIL_DISCONTINUING;
  return 1;
}

void KillTimer(WTOBJECT* trail) {
  if (!trail->discontinueTimer) return;
  EventKillTimer(trail->discontinueTimer, reinterpret_cast<const void*>(DiscontinueTimerHandler),
                 "DiscontinueTimerHandler");
  trail->discontinueTimer = 0;
}

}  // namespace

int32_t WeaponTrailsEnabled() { return s_trailSwitch; }

void WeaponTrailsEnterWorld() {
  CVar_Register("weapontrails", "Toggles weapon trails on or off", 0, "1", TrailSwitchChanged, 5, false, 0);
}

void WeaponTrailsLeaveWorld() {
  s_trailBlocks.Destroy();
  s_swingBlocks.Destroy();
}

SWING* WeaponTrailNewSwing(WTOBJECT* trail) {
  SWING* swing = new (s_swingBlocks.Alloc()) SWING;
  // Links the swing at the head of the list, where WeaponTrailRender looks for the one to extend.
  trail->swings.LinkNode(swing, BTPL_LINK_AFTER, nullptr);
  return swing;
}

void WeaponTrailFreeSwing(SWING* swing) {
  // The destructor must also unlink the swing: the loop in WeaponTrailDestroy ends only when the
  // list is empty.
  swing->~SWING();
  s_swingBlocks.Free(swing);
}

WTOBJECT* WeaponTrailCreate(HMODEL model) {
  BRASK_VALIDATE(model, "model");
  WTOBJECT* trail = new (s_trailBlocks.Alloc()) WTOBJECT;
  trail->model = HandleAddRef(model);
  // Stays -1 if the model refuses the geoset; WeaponTrailDestroy then skips the removal but still
  // releases the model.
  uint32_t id = uint32_t(-1);
  const C3Vector origin(0, 0, 0);
  ModelAddCustomGeoset(model, &origin, WeaponTrailRender, trail, &id);
  trail->geosetId = int32_t(id);
  if (trail->geosetId == -1) {
    WeaponTrailDestroy(trail);
    return nullptr;
  }
  // Without the weapon's own trail points, the ends of its box along x.
  NQuorrel::CAaBox box;
  if (ModelGetBoundingBox(model, &box)) {
    // A box from (0, -1, -1) to (4, 1, 3) gives the base (0, 0, 1) and the tip (4, 0, 1).
    const float y = (box.min.y + box.max.y) * 0.5f, z = (box.min.z + box.max.z) * 0.5f;
    trail->basePoint = C3Vector(box.min.x, y, z);
    trail->tipPoint = C3Vector(box.max.x, y, z);
  }
  return trail;
}

void WeaponTrailDestroy(WTOBJECT* trail) {
  BRASK_VALIDATE(trail, "trail");
  // The geoset holds a pointer to this trail, so it is removed first, while the model is still
  // referenced.
  if (trail->geosetId != -1) ModelRemoveCustomGeoset(trail->model, uint32_t(trail->geosetId));
  trail->geosetId = -1;
  if (trail->model) HandleRelease(trail->model);
  trail->model = nullptr;
  while (SWING* swing = trail->swings.Head()) WeaponTrailFreeSwing(swing);
  // The timer carries the trail's address and must be gone before the block is reused.
  KillTimer(trail);
  trail->~WTOBJECT();
  s_trailBlocks.Free(trail);
}

void WeaponTrailStart(WTOBJECT* trail, const NQuorrel::CImVector* color, int32_t fadeRate, uint32_t durationMs) {
  if (!trail || !durationMs) return;
  // A timer left from an earlier start would cut the new one short.
  KillTimer(trail);
  trail->flags |= WEAPON_TRAIL_EMITTING;
  trail->color = *color;
  trail->sourceAlpha = color->a;
  // A rate of 0 would never fade: the slowest fade instead.
  trail->fadeOutRate = fadeRate > 0 ? -fadeRate : fadeRate < 0 ? fadeRate : -1;
  // A fresh swing has no stored placement, so the ribbon does not join up with the previous
  // start's.
  WeaponTrailNewSwing(trail);
  trail->discontinueTimer = EventAddTimer(durationMs, DiscontinueTimerHandler, reinterpret_cast<uintptr_t>(trail));
}

void WeaponTrailStop(WTOBJECT* trail) {
  BRASK_VALIDATE(trail, "trail");
  trail->flags &= ~WEAPON_TRAIL_EMITTING;
}
