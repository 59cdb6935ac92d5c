// Ripple slots, their start over the water triangles of a batch query and their
// ageing each frame.
#include "Ripple.h"

#include "Base/Handle.h"
#include "Base/Status.h"
#include "Gx/CGxDevice/CGxTex.h"
#include "RippleInternal.h"
#include "SErr.h"
#include "Services/Texture/Texture.h"
#include "WorldQueries.h"
#include "WorldQuery.h"
#include "WorldState.h"

using NQuorrel::C3Vector;

// The slots contain the links of g_liveRipples, so the array may be resized only while that list
// is empty.
TSFixedArray<Water0Ripple> g_ripples;
HTEXTURE g_rippleTextures[RIPPLE_KINDS];
RippleList g_liveRipples;

namespace {

const char* const kRippleTextureNames[RIPPLE_KINDS] = {"XTextures\\splash\\splash.qep", "XTextures\\splash\\wake.qep"};
uint32_t s_nextPlayerRipple = 0;
uint32_t s_nextOtherRipple = RIPPLE_PLAYER_COUNT;

// Each set goes round in its own range: slot 31 is followed by 0 for the player, and 127 by 32 for
// the others. Many ripples from others thus cannot push out the player's.
uint32_t TakeSlot(int32_t player) {
  uint32_t slot;
  if (player) {
    slot = s_nextPlayerRipple;
    s_nextPlayerRipple = slot + 1 == RIPPLE_PLAYER_COUNT ? 0 : slot + 1;
  } else {
    slot = s_nextOtherRipple;
    s_nextOtherRipple = slot + 1 == RIPPLE_COUNT ? RIPPLE_PLAYER_COUNT : slot + 1;
  }
  return slot;
}

}  // namespace

void WaterRipplesInitialize() {
  s_nextPlayerRipple = 0;
  s_nextOtherRipple = RIPPLE_PLAYER_COUNT;
  // The ripples keep these flags whatever the user's filtering setting says.
  CGxTexFlags flags(GxTex_Linear, 0, 0, 0, 0, 0, 1);
  for (uint32_t k = 0; k < RIPPLE_KINDS; ++k) {
    // Textures from an earlier call are kept, so initialising again does not replace a handle
    // without releasing it.
    if (g_rippleTextures[k]) continue;
    CStatus status;
    g_rippleTextures[k] = TextureCreate(kRippleTextureNames[k], flags, &status, 0);
  }
  // Must come before the count drops to 0, while the linked slots still exist. Growing from 0 then
  // gives every slot its default values.
  g_liveRipples.UnlinkAll();
  g_ripples.SetCount(0);
  g_ripples.SetCount(RIPPLE_COUNT);
}

void WaterRipplesReleaseTextures() {
  for (HTEXTURE& texture : g_rippleTextures) {
    if (texture) HandleRelease(texture);
    // Cleared so that WaterRipplesInitialize loads the texture again.
    texture = nullptr;
  }
}

void AddWaterRipple(const C3Vector& position, float facing, float startRadius, float life, float strength, float growth,
                    float, int32_t kind, int32_t player) {
  // The count differs from RIPPLE_COUNT until the slots have been set up.
  if (!CWorldState::s_waterRipples || g_ripples.Count() != RIPPLE_COUNT) return;
  // Unit code computes the life from animation data: a bad one starts no ripple.
  if (!(life >= 0.0f)) return;
  // The threshold is one sixth: a strength of 0.1 peaks at 0.6, and 0.5 is held at 1.
  float peak = strength < 0.16666667f ? strength * 6.0f : 1.0f;
  Water0Ripple& r = g_ripples[TakeSlot(player)];
  r.kind = kind != 0 ? RIPPLE_WAKE : RIPPLE_SPLASH;
  r.position = position;
  r.angle = -facing;
  r.radius = startRadius;
  float finalRadius = startRadius + growth * life;
  r.peakAlpha = peak;
  if (life > 0.0f) {
    r.growth = (finalRadius - startRadius) / life;
    // With a life of 2 seconds and a peak of 1, opacity rises at 1.25 a second for 0.8 seconds,
    // then falls at about 0.83 for the other 1.2.
    r.riseRate = peak / (life * RIPPLE_RISE_FRACTION);
    r.fallRate = -peak / (life * (1.0f - RIPPLE_RISE_FRACTION));
  } else {
    // No life: gone on the next frame, without rates divided by zero.
    r.growth = r.riseRate = 0.0f;
    r.fallRate = -1.0f;
  }
  r.deathTime = CWorldState::s_curTimeSec + life;
  r.alpha = 0.0f;
  // Collects with the final radius, because the triangles are not gathered again as the ripple
  // grows. This replaces the contents of the shared batch list.
  RippleCollectSurface(position, finalRadius, &r.vertices);
  g_liveRipples.LinkNode(&r, BTPL_LINK_BEFORE, nullptr);
}

// Emptied first, so a reused slot does not keep its old water when the query finds none.
void RippleCollectSurface(const C3Vector& centre, float radius, TSGrowableArray<C3Vector>* vertices) {
  vertices->SetCount(0);
  QueryBatchReset();
  NQuorrel::CAaBox box(C3Vector(centre.x - radius, centre.y - radius, centre.z - 1.0f),
                       C3Vector(centre.x + radius, centre.y + radius, centre.z + 1.0f));
  uint8_t overflow = 0;
  if (!CWorldQueries::QueryBatches(&box, &overflow, CWorldState::WQF_liquid)) return;
  for (uint32_t b = 0; b < g_queryBatchList.nBatches; ++b) {
    const SQueryBatch& batch = QueryBatchAt(b);
    // Indices are resolved into world-space corners here, so the ripple no longer depends on the
    // batches once the next query resets them.
    for (uint32_t i = 0; i < batch.indexCount; ++i) *vertices->New() = batch.vertices[batch.indices[i]] * *batch.xform;
  }
}

// Advances one ripple by dt seconds. False means it is over, either by time or because its opacity
// has run out.
bool RippleAge(Water0Ripple* r, float now, float dt) {
  if (now >= r->deathTime) return false;
  r->radius += dt * r->growth;
  if (r->riseRate != 0.0f) {
    r->alpha += dt * r->riseRate;
    if (r->alpha > r->peakAlpha) {
      // The rest of the frame after the peak fades out.
      float t = (r->alpha - r->peakAlpha) / r->riseRate;
      // The overshoot is measured before this line removes it. At 0.95 rising 1.25 a second, a
      // step of 0.1 reaches 1.075; the 0.06 seconds past a peak of 1 are then spent falling.
      r->alpha = r->peakAlpha;
      r->riseRate = 0.0f;
      r->alpha += t * r->fallRate;
    }
  } else {
    r->alpha += dt * r->fallRate;
  }
  return r->alpha > 0.0f;
}

const Water0Ripple& WaterRipple(uint32_t slot) { return g_ripples[slot]; }

bool WaterRippleIsLive(uint32_t slot) { return g_ripples[slot].activeLink.IsLinked(); }
