// The world's answers to the units' overlay questions (UNITOVERLAYHOOKS), which the
// program installs with the other entries before any object is seen: their floating
// name records (handles the caller releases) and world texts, the NPC window a unit
// offers and its close, the unit the player steers, game errors with a text and two
// numbers, weapon trails (null trail: none) and the bowstrings drawn relative to the
// camera. Main thread only.
#pragma once

#include <cstdint>

#include "Base/Base.h"
#include "Quorrel/C3Vector.h"
#include "Quorrel/CImVector.h"
#include "UnitOverlayHooks.h"

class CGUnit_C;

void* ClientWorldNameRecordCreate(CGUnit_C* unit);
void ClientWorldNameRecordRelease(void* record);
void ClientWorldNameRecordSetTextDirty(void* record);
void ClientWorldNameRecordAddWorldText(void* record, uint32_t type, const char* text, const NQuorrel::CImVector* color);
// The window module's unit (0 when the module has none) and its close.
uint64_t ClientWorldNpcWindowUnit(UNITNPCWINDOW window);
void ClientWorldNpcWindowClose(UNITNPCWINDOW window);
// The possessed unit the player steers while its view is switched to it (0 none).
uint64_t ClientWorldControlledUnit();
void ClientWorldGameErrorArgs(uint32_t error, const char* text, int32_t a, int32_t b);
void* ClientWorldWeaponTrailCreate(HMODEL model);
void ClientWorldWeaponTrailDestroy(void* trail);
void ClientWorldWeaponTrailStart(void* trail, const NQuorrel::CImVector* color, int32_t length, uint32_t durationMs);
void ClientWorldWeaponTrailStop(void* trail);
void ClientWorldDrawBowstringLines(const NQuorrel::C3Vector* vertices, uint32_t vertexCount, const uint16_t* indices,
                                   uint32_t indexCount, const NQuorrel::C3Vector& camera);
void ClientWorldDrawBowstringQuads(const void* vertices, uint32_t vertexCount, const uint16_t* indices,
                                   uint32_t indexCount, const NQuorrel::C3Vector& camera);
