// The plate frames of the units' name plates: children of the frame the installed
// callback names (the world frame), made, bound, shown, refreshed, flashed, placed
// and given mouse input through the unit code's plate entries of the overlay table,
// which the program fills with the functions below. A frame pointer these did not
// make, or one destroyed with the interface, is left alone. Main thread only.
#pragma once

#include <cstdint>

class CGUnit_C;
class CSimpleFrame;

// The frame new plates float in; a callback answering null makes no plate.
void NamePlatesInstall(CSimpleFrame* (*parentFrame)());

// A new plate, null without a frame to float in.
void* NamePlateCreate();
void NamePlateFill(void* frame, CGUnit_C* unit);
void NamePlateShow(void* frame, bool shown);
void NamePlateRefreshLevel(void* frame, bool rewriteText);
void NamePlateFlash(void* frame, uint32_t flashMs, uint32_t nameArgb);
// The plate's bottom centre at the anchor, moved off the plates placed before it.
void NamePlatePlace(void* frame, float x, float y);
void NamePlateSetMouseEnabled(void* frame, bool enabled);
