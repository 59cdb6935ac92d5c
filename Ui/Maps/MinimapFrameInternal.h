// The minimap frame's module state, shared by its files.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "Minimap.h"
#include "MinimapFrame.h"

class CGxTex;
class CGObject_C;

constexpr uint32_t MINIMAP_ICON_CELLS = 16;

struct MINIMAPFRAMEMODULE {
  bool inWorld = false;
  HTEXTURE maskTexture = nullptr;  // Textures\MinimapMask
  HTEXTURE iconTexture = nullptr;  // Interface\Minimap\POIIcons
  HTEXTURE blipTexture = nullptr;  // Interface\Minimap\ObjectIcons
  CGxTex* renderTarget = nullptr;  // the indoor image, 256 x 256
  // Cell n of the icon textures: u min, u max, v min, v max.
  float cells[MINIMAP_ICON_CELLS][4] = {};
  bool dirty = true;  // the layout scale changed: rebuild the outdoor pieces
  MINIMAPPIECE pieces[MINIMAP_OUTDOOR_TILES] = {};
  MINIMAPSTATE indoor = {};
  bool indoorRedraw = false;
  float pingX = 0.0f;
  float pingY = 0.0f;
};
extern MINIMAPFRAMEMODULE g_minimapFrame;
// The core's tile slots (too large for the module record's initialiser).
extern MINIMAPTILE g_minimapTiles[MINIMAP_MAX_TILES];

// The active player's object, or null.
CGObject_C* MinimapFrameActivePlayer();
// The current radius in yards (indoors or outdoors).
float MinimapFrameRadius();
// The frame's layout scale S.
float MinimapFrameScale(const CGMinimapFrame* frame);

// One icon of a 4 x 4 cell texture centred at (frame units), half its edge wide.
void MinimapDrawIcon(CGxTex* texture, const NQuorrel::C2Vector& centre, float half, uint32_t cell,
                     const NQuorrel::CImVector& color);
