// Water ripples: splash and wake textures laid on the liquid triangles around a
// point, growing while they fade in and out. 128 fixed slots: 32 for the active
// player's ripples, 96 for everyone else's, each set reused oldest first. A ripple
// copies its water triangles once, when it starts; every frame the live ones are drawn
// one batch pair per texture (several batches when they outgrow a stream buffer).
//
// Main thread only. Starting a ripple runs a world batch query: not while another
// query's batches are still being read.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "BTPLList.h"
#include "Quorrel/C2Vector.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/CImVector.h"

constexpr uint32_t RIPPLE_COUNT = 128;
constexpr uint32_t RIPPLE_PLAYER_COUNT = 32;
// Both kinds spend this fraction of their life fading in.
constexpr float RIPPLE_RISE_FRACTION = 0.4f;

enum ERippleKind : uint32_t { RIPPLE_SPLASH, RIPPLE_WAKE, RIPPLE_KINDS };

struct Water0Ripple {
  NQuorrel::C3Vector position;  // centre, world coordinates
  float angle = 0.0f;           // turn of the texture about z
  float radius = 0.0f;
  float growth = 0.0f;  // radius per second
  float alpha = 0.0f;
  float peakAlpha = 0.0f;
  float riseRate = 0.0f;  // per second while fading in; 0 after the peak
  float fallRate = 0.0f;  // per second after the peak (negative)
  float deathTime = 0.0f;
  uint32_t kind = RIPPLE_SPLASH;
  TSLink<Water0Ripple> activeLink;
  TSLink<Water0Ripple> kindLink;
  // The water triangles' corners under the ripple, world coordinates, three a triangle.
  TSGrowableArray<NQuorrel::C3Vector> vertices;
};

// The device vertex of a ripple (vertex format PNCT0).
struct SRippleVertex {
  NQuorrel::C3Vector position;
  NQuorrel::C3Vector normal;
  NQuorrel::CImVector color;
  NQuorrel::C2Vector texCoord;
};
static_assert(sizeof(SRippleVertex) == 36);

// From the water start-up: the slots, the two textures, no live ripple.
void WaterRipplesInitialize();
// From the water teardown.
void WaterRipplesReleaseTextures();

// Starts a ripple unless the "waterRipples" setting is 0: peak opacity strength * 6
// (at most 1), radius from startRadius growing by growth a second over life seconds
// (at least 0); kind 0 splashes, any other kind wakes. unused is not read.
void AddWaterRipple(const NQuorrel::C3Vector& position, float facing, float startRadius, float life, float strength,
                    float growth, float unused, int32_t kind, int32_t player);
// Once a frame after the liquid surfaces: ages the live ripples and draws them.
void RenderWaterRipples();

// For tests and the display.
const Water0Ripple& WaterRipple(uint32_t slot);
bool WaterRippleIsLive(uint32_t slot);
