// Weapon trails: a fading ribbon behind a swung weapon model. The unit code creates one
// trail per weapon model, starts it for the duration of a swing and destroys it with
// the model. While a trail emits, each draw of the model adds ribbon segments between
// the weapon's base and tip at the model's previous and current placement, slicing
// large rotations so fast swings stay smooth; every segment fades by a fixed amount per
// frame and a swing whose segments have all faded is freed.
//
// Trails and swings come from block allocators that live from entering to leaving the
// world. Main thread only.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "Quorrel/C44Matrix.h"
#include "Quorrel/CImVector.h"

struct WTOBJECT;

// The configuration variable "weapontrails" (the trail switch) and the allocators.
void WeaponTrailsEnterWorld();
// Frees the allocators, reporting trails and swings still allocated.
void WeaponTrailsLeaveWorld();

// Null when the model takes no custom geoset (it is still loading).
WTOBJECT* WeaponTrailCreate(HMODEL model);
void WeaponTrailDestroy(WTOBJECT* trail);
// Emits for durationMs, then fades out; a null trail or a duration of 0 does nothing.
// fadeRate is alpha units per frame (its sign is ignored; 0 fades by 1).
void WeaponTrailStart(WTOBJECT* trail, const NQuorrel::CImVector* color, int32_t fadeRate, uint32_t durationMs);
// Stops emitting at once; the swings keep fading.
void WeaponTrailStop(WTOBJECT* trail);

// The model's custom-geoset callback: world is the model's transform relative to the
// camera, param the trail.
void WeaponTrailRender(HMODEL model, const NQuorrel::C44Matrix* world, void* param);
