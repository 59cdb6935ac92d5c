/*
 * Keeps one font handle for each stock number beside a fixed table of heights. Initialization
 * starts the font module before it makes any font, and destruction releases the fonts before it
 * stops the module. Both creation calls end in ScrnStockCreate, which replaces whatever the slot
 * held.
 */
#include "Services/STOCK/ScrnStock.h"

#include "Base/ConsolePrintf.h"
#include "Base/ScreenUnits.h"
#include "Gx/Font/GxuFont.h"
#include "Os/OsFile.h"
#include "SErr.h"

namespace {
HTEXTFONT s_stockObjects[SCRNSTOCKOBJECTS] = {};
const float s_stockHeights[SCRNSTOCKOBJECTS] = {0.01953125f, 0.01953125f};
}  // namespace

void ScrnStockInitialize() {
  GxuFontInitialize();
  char path[260];
  OsBuildFontPath("FRIZQT__.TTF", path, sizeof(path));
  // Both come from one file: when the first cannot be made, neither can the second.
  for (uint32_t id = 0; id < SCRNSTOCKOBJECTS; ++id) {
    ScrnStockCreateFromPath(id, path);
    if (!s_stockObjects[id]) break;
  }
}

void ScrnStockDestroy() {
  for (HTEXTFONT& font : s_stockObjects) {
    if (font) HandleRelease(font);
    // Cleared so that a later create does not release the same handle again.
    font = nullptr;
  }
  GxuFontDestroy();
}

void ScrnStockCreateFromPath(uint32_t stockID, const char* fontTexturePath) {
  BRASK_ASSERT(stockID < SCRNSTOCKOBJECTS);
  BRASK_ASSERT(fontTexturePath && *fontTexturePath);
  ScrnStockCreate(stockID, fontTexturePath);
}

void ScrnStockCreate(uint32_t stockID, const char* fontTexturePath) {
  BRASK_ASSERT(stockID < SCRNSTOCKOBJECTS);
  // The old font goes first, so a failed creation leaves the slot null and not with the earlier
  // font.
  if (s_stockObjects[stockID]) HandleRelease(s_stockObjects[stockID]);
  s_stockObjects[stockID] = TextBlockGenerateFont(fontTexturePath, 0, ScreenNormToDiagonalY(s_stockHeights[stockID]));
  // The font file is data: a missing or broken one leaves the stock font empty.
  if (!s_stockObjects[stockID]) ConsolePrintf("Couldn't create stock font %u from %s", stockID, fontTexturePath);
}

// The stored handle is returned without adding a reference, and may be null.
HTEXTFONT ScrnStockGet(uint32_t id) {
  BRASK_ASSERT(id < SCRNSTOCKOBJECTS);
  return s_stockObjects[id];
}

float ScrnStockGetHeight(uint32_t stockID) {
  BRASK_ASSERT(stockID < SCRNSTOCKOBJECTS);
  return s_stockHeights[stockID];
}
