// Unit portraits: a unit's model rendered through its portrait camera, or a
// picture file, cut to the portrait outline into a 64 x 64 texture. Players are
// cached by GUID (and rendered again once marked dirty and loaded), creatures by
// display id, picture files by path. Two adjustable lights light the renders.
//
// Main thread only.
#pragma once

#include <cstdint>

class CSimpleTexture;
class CGUnit_C;

#define PORTRAIT_SIZE_SMALL 64u

// What the portraits reach above them; the game UI hub fills it at start-up.
struct PORTRAITHOOKS {
  // Fires the event once for every unit token naming the unit.
  void (*signalUnitEvent)(uint64_t guid, uint32_t eventId);
};
// Installs the table (copied); null restores the empty one.
void PortraitSetHooks(const PORTRAITHOOKS* hooks);

// Puts the unit's portrait on the region: from the cache, else rendered now. A
// unit waiting in the dirty list leaves the region alone.
void PortraitSetUnit(CSimpleTexture* texture, CGUnit_C* unit);
// The player's last rendered portrait, else the temporary picture for race and
// sex; a race or sex outside the tables sets nothing.
void PortraitSetTemporary(CSimpleTexture* texture, uint32_t race, uint32_t sex, uint64_t guid);
// A 64 x 64 picture file, masked and cached by path.
void PortraitSetFromFile(CSimpleTexture* texture, const char* path);
// Queues the unit's portrait for renewal once its model has loaded.
void PortraitMarkDirty(const uint64_t* guid);
// Once per drawn frame: releases the queued units whose models are loaded and
// fires UNIT_PORTRAIT_UPDATE and UNIT_MODEL_CHANGED for each.
void PortraitUpdateDirty();
// The eight PLight* console commands; a second registration changes nothing.
void PortraitRegisterLightCommands();
// Empties the caches and frees the dirty list; the mask and the lights stay.
void PortraitShutdown();
