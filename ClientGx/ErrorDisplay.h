// The on-screen error display: the latest ten system messages over everything
// else (layer 10.0), each fading out after ten seconds. It captures nothing until
// enabled ("Errors"), and "ShowErrors" hides and shows it. Main thread only.
#pragma once

#include <cstdint>

#include "SRgn.h"

class CGxFont;
class CGxString;

void ErrorDisplayInitialize();
void ErrorDisplayDestroy();
void ErrorDisplayEnable();
void ErrorDisplayDisable();
void ErrorDisplayShow();
void ErrorDisplayHide();
// The system messages' observer.
void ErrorDisplayOnSysMsg(const char* text, uint32_t severity);

// Seams for tests: start on a given face instead of stock font 1, a clock, one
// paint over a rectangle, and the string of the i-th line (0 the oldest; null when none).
void ErrorDisplayInitializeWithFont(CGxFont* font, float fontHeight);
void ErrorDisplaySetClock(uint32_t (*clock)());
void ErrorDisplayPaint(const RECTF* rect);
CGxString* ErrorDisplayLine(uint32_t i);
