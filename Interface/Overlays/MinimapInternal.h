// The minimap module's state, shared by its files.
#pragma once

#include "Minimap.h"

// Module flags.
constexpr uint32_t MINIMAP_LAYOUT = 0x1;          // zoom or indoors/outdoors changed
constexpr uint32_t MINIMAP_INDOOR_LOADING = 0x2;  // indoor textures still loading

// The indoor cell edge in yards per zoom level, also the indoor view radius.
constexpr float MINIMAP_INSIDE_SIZE_AT_ZOOM[NUM_ZOOMS] = {150.0f, 120.0f, 90.0f, 60.0f, 40.0f, 25.0f};

struct MINIMAPMODULE {
  NQuorrel::C3Vector lastPosition;
  int32_t continent;
  int32_t upperLeft[2];
  int32_t lowerRight[2];
  int32_t mapObjId;
  uint32_t mapObjHash;
  int32_t mapObjGroup;
  uint8_t indoors;
  uint32_t flags;
  NQuorrel::CAaBox cellBox;
  NQuorrel::C44Matrix orientation;
  NQuorrel::C44Matrix local;
  char shortName[260];
  uint32_t zoom;
  uint32_t insideZoom;
};
extern MINIMAPMODULE g_minimap;

// Releases a tile's texture (none is fine) and clears the handle.
void MinimapReleaseTexture(HTEXTURE* texture);
void MinimapClearTranslations();
// The texture file of an indoor quad of the current map object, or the empty string.
void MinimapGetQuadTextureName(int32_t group, int32_t x, int32_t y, char* buffer, uint32_t size);

// Indoors (MinimapIndoor.cpp).
void MinimapSetMapObject(CMapEntity* entity);
void MinimapLayoutIndoor(CMapEntity* entity, const NQuorrel::C3Vector& position, MINIMAPTILE* tiles,
                         MINIMAPSTATE* state);
void MinimapCheckIndoorLoading(MINIMAPTILE* tiles, MINIMAPSTATE* state);

// Points of interest (MinimapPOI.cpp).
void MinimapBuildPOIs(int32_t continent);
void MinimapUpdatePOIs();
// True when the gossip point's eight minutes ran out (it is then hidden).
bool MinimapExpireGossipPOI();
// Hides the gossip point when the position is within 10 yards of it.
void MinimapHideNearGossipPOI(const NQuorrel::C3Vector& position);
