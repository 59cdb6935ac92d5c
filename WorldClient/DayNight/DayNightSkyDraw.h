// The sky's entries for the world: drawing the sky behind the frame, the glares over
// it, and the model skies that replace it (the sky of the dead, a building's sky).
//
// Threads: main thread only.
#pragma once

struct DNOverrideSky;

// Clears and draws the sky (after the frame's clear colour is set).
void DayNightRender();
// The sun's and the moon's glare, after the world.
void DayNightDrawGlare();
// Selects the sky model of a path (null or empty: none); the entry, or null when the
// model could not be made.
DNOverrideSky* DayNightSetOverrideSky(const char* path);
DNOverrideSky* DayNightGetOverrideSky();
// The fog fade's duration (0: none runs) and amount 0..1, as the clouds are drawn.
void DayNightGetFogFade(float* duration, float* amount);
