// What the minimap draws over its terrain: the points of interest near the player,
// the blips of nearby objects (tracked resources and creatures, the player's pets,
// quest givers, party members) and the names under the mouse. Main thread only.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "Quorrel/C3Vector.h"

class CGMinimapFrame;
class CGPlayer_C;
struct CMouseEvent;

// Blip kinds, also their cells of the blip texture.
enum MINIMAPBLIPKIND : uint32_t {
  MINIMAPBLIP_RESOURCE,
  MINIMAPBLIP_TRACKED,
  MINIMAPBLIP_PET,
  MINIMAPBLIP_QUEST,
  MINIMAPBLIP_PARTY,
  NUM_MINIMAPBLIP_KINDS
};

// One blip: its object, its place in frame units, and whether it stands in a
// building while the player is outdoors (drawn grey).
struct OBJINFO {
  uint64_t guid;
  float x;
  float y;
  uint8_t elsewhere;
};

// What the collection reads of one object (filled from the object mirror by the
// refresh; tests fill it directly).
struct MINIMAPBLIPOBJECT {
  uint64_t guid;
  uint32_t typeMask;
  NQuorrel::C3Vector position;
  uint64_t charmedBy;
  uint64_t summonedBy;
  uint32_t health;
  uint32_t bytes1;
  uint32_t questGiverStatus;
  bool partyOrSelf;
  bool trackedUnit;
  bool trackedGameObject;
  int32_t mapObjId;  // the building it stands in, 0 outside
  int32_t groupId;
};

// The player's side of the collection.
struct MINIMAPBLIPCONTEXT {
  uint64_t player;
  int32_t mapObjId;  // 0 outdoors
  int32_t groupId;
  NQuorrel::C3Vector position;
  float radius;
  float scale;
  // The active player, whose tracking fields choose the tracked units and resources;
  // null tracks nothing.
  const CGPlayer_C* tracker;
};

// Sorts one object into its list (or none).
void MinimapFrameCollectBlip(const MINIMAPBLIPOBJECT& object, const MINIMAPBLIPCONTEXT& context);
// The refresh of the render pass: when forced, never done or a second old.
void MinimapFrameRefreshBlips(CGMinimapFrame* frame, bool changed, uint32_t now);
const TSGrowableArray<OBJINFO>& MinimapFrameBlipList(uint32_t kind);
void MinimapFrameClearBlips();

// Render steps over the terrain: the points of interest, then the blips.
void MinimapFrameRenderPOIs(CGMinimapFrame* frame);
void MinimapFrameRenderBlips();

// The hover test at mouse (mx, my) in frame units; false when nothing is under it.
bool MinimapFrameHover(CGMinimapFrame* frame, float mx, float my);
