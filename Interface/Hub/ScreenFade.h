// The screen fade: darkens the whole screen to black over a time and later brings
// it back, through a screen layer of its own above the interface, swallowing the
// keyboard, the mouse buttons, moves and the wheel while it is in force. One fade
// at a time; each phase's callback runs once, on the paint after the one that first
// drew the phase's final colour, so that colour is presented at least once.
//
// Main thread only; the paint needs the graphics device.
#pragma once

#include <cstdint>

struct RECTF;

typedef void (*SCREENFADEPROC)(void* param);

// Fades out (clear to opaque) over seconds; a fade in progress is stopped first.
void StartScreenFade(float seconds, SCREENFADEPROC done, void* param);
// Fades back (opaque to clear) over seconds; nothing without an active fade. At the
// end the layer goes, input comes back and done(param) runs.
void EndScreenFade(float seconds, SCREENFADEPROC done, void* param);
// Removes the layer and its texture and gives input back; no callback runs.
void StopScreenFade();
// The fade layer's paint callback.
int32_t DrawScreenFade(void* param, const RECTF* rect, const RECTF* visibleRect, float elapsedSec);
// Whether a fade layer exists, and the alpha of its last paint (255 opaque black).
bool ScreenFadeIsActive();
uint8_t ScreenFadeLastAlpha();
