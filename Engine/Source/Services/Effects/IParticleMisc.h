// Process-wide settings of the particle emitters that the world installs: the ground
// query that places projected particles on the ground. (The particle density has its
// own library, Services/Particle/ParticleDensity.h.)
//
// Main thread only.
#pragma once

#include <cstdint>

#include "Quorrel/C3Vector.h"

// Given a vertical segment, 1 and the height of the first hit, else 0.
typedef int32_t (*PARTICLEGROUNDCALLBACK)(const NQuorrel::C3Vector& start, const NQuorrel::C3Vector& end,
                                          float* height);

// Projected particles test from (x, y, z - halfHeight) to (x, y, z + halfHeight).
// Without a callback (no world) projection is skipped.
void ParticleSetGroundCallback(PARTICLEGROUNDCALLBACK callback, float halfHeight);
// Whether the ground under (x, y) lies within the half-height of z; height is set on
// a hit only.
bool ParticleGroundHeight(const NQuorrel::C3Vector& position, float* height);
