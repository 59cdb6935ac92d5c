// The stock fonts of screen text (the performance display and other engine text):
// two shared font handles made from the fonts folder's FRIZQT__.TTF at a height of
// 0.01953125 of the screen. Main thread only.
#pragma once

#include <cstdint>

#include "Services/TextBlock/TextBlock.h"

#define SCRNSTOCKOBJECTS 2u

// Starts the font module and makes both stock fonts. A missing or refused font file
// gives one message and null stock fonts (their users then draw nothing).
void ScrnStockInitialize();
// Releases both fonts and stops the font module.
void ScrnStockDestroy();
// Replaces stock font stockID with one made from path; null (and a message) when the
// font cannot be made.
void ScrnStockCreateFromPath(uint32_t stockID, const char* fontTexturePath);
void ScrnStockCreate(uint32_t stockID, const char* fontTexturePath);
HTEXTFONT ScrnStockGet(uint32_t id);
float ScrnStockGetHeight(uint32_t stockID);
