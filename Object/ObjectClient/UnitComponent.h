// A unit's character component as the unit code dresses it: its textures, its hands'
// items, a creature's extra items, its attached models and a quiver. Tests of the unit
// code link a recording double of the dressing calls (TestSupport/UnitComponent).
#pragma once

#include <cstdint>

struct CharacterDesc;
struct ItemDisplayInfoRec;

// The component draws with the model renderer: once this is called units wear one
// while the objects' model table is the renderer's; before the renderer starts, or
// while a test's recorder is installed, units wear none and these hooks do nothing.
void UnitComponentInstall();
void UnitComponentRemove();
bool UnitComponentActive();

// A player's own look from its words (m_playerData): skin, face, hair style and hair
// colour in PLAYER_BYTES, the facial hair in byte 1 of PLAYER_BYTES_2.
void UnitComponentPlayerLook(const uint32_t* playerData, CharacterDesc* desc);

// The component's geosets and body texture brought up to date; true without one.
bool UnitComponentFinishTextures(uint64_t guid);
// A hand's item model (15 main hand, 16 off hand; null takes it away).
void UnitComponentSetHandItem(uint64_t guid, uint32_t componentSlot, const ItemDisplayInfoRec* item,
                              uint32_t sheathType, bool sheathed, bool shield);
// Item index 0-9 of a creature's extra record (head to tabard) onto its component.
void UnitComponentSetItemDisplay(uint64_t guid, uint32_t index, uint32_t displayId);
// Every visible item of a player onto its model.
void UnitComponentAttachVisibleItems(uint64_t guid);
// The model at an attachment point shown or hidden (the hand's grip with it), and a
// body texture section marked for compositing.
void UnitComponentShowAttachedModel(uint64_t guid, uint32_t point, bool show);
void UnitComponentMarkSection(uint64_t guid, uint32_t section);
// A quiver's display on the unit's component (its quiver slot), the sheathed
// weapons at points 28, 30 and 31 taken off first.
void UnitComponentShowQuiver(uint64_t guid, uint32_t displayId);
