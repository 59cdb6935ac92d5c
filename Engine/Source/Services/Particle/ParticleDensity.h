// The particle density: the share of their particles the emitters spawn, 0 to 1
// (1.0 at start). Main thread only.
#pragma once

// Stores density clamped to 0 ... 1; below 0 or not a number stores 0.
void ParticleSetDensity(float density);
float ParticleGetDensity();
