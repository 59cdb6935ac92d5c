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

#include "Quorrel/C3Vector.h"
#include "RippleRecord.h"

// From the map's initialisation, after the water's: the slots, the two textures, no live
// ripple.
void WaterRipplesInitialize();
// From the map's teardown, between the water's textures and its shader.
void WaterRipplesReleaseTextures();

// Starts a ripple unless the "waterRipples" setting is 0: peak opacity strength * 6
// (at most 1), radius from startRadius growing by growth a second over life seconds
// (a life below 0 or not a number starts none); kind 0 splashes, any other kind wakes.
// unused is not read.
void AddWaterRipple(const NQuorrel::C3Vector& position, float facing, float startRadius, float life, float strength,
                    float growth, float unused, int32_t kind, int32_t player);
// Once a frame after the liquid surfaces: ages the live ripples and draws them.
void RenderWaterRipples();

// For tests and the display.
const Water0Ripple& WaterRipple(uint32_t slot);
bool WaterRippleIsLive(uint32_t slot);
