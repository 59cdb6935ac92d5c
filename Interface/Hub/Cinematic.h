// Cinematics: camera flights with music that the server starts. A sequence row
// names up to 8 camera rows; each camera's model carries the path the active camera
// flies. The screen fades around every camera; the server hears of each camera
// change and of the end. Zone music and ambience pause and effects play quieter
// while one runs.
//
// Main thread only.
#pragma once

#include <cstdint>

// Starts the sequence (an id outside the table plays no camera and ends at once
// after its fade); without an active player the fade waits for world entry.
void CinematicStart(uint32_t sequenceId);
// The script function StopCinematic: fades out, then ends.
void CinematicStop();
// World entry with a cinematic waiting: its first fade.
void CinematicPendingStart();
bool CinematicIsPending();
