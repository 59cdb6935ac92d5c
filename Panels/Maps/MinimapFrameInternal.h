// The minimap frame's module state, shared by its files.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "Minimap.h"
#include "MinimapFrame.h"
#include "MinimapParty.h"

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
  // The core's party records: dots inside four fifths of the radius, arrows beyond.
  MINIMAPPARTYBLIP party[MINIMAP_PARTY_BLIPS] = {};
  // Hover: a point or blip holds the tooltip; the arrows under the mouse (-1 none).
  bool tooltipHeld = false;
  int32_t hoveredDistant = -1;
  int32_t hoveredParty = -1;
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

// A rim arrow's model place inside its 0.1 x 0.1 frame, from the frame's lower-left
// corner: on a circle about (0.048, 0.048), pointing outwards along angle.
NQuorrel::C2Vector MinimapArrowPosition(float angle);
// The animation of a distant-point arrow by its level offset.
uint32_t MinimapArrowAnimation(int32_t levelOffset);
// Forgets the distant points and the hover state (the core starts its list anew).
void MinimapFrameResetArrows();
