// The change handlers that make the client follow the server's changes of a unit's
// words (target, items, auras, level, entry, health, flags, visibility and loyalty
// bytes, mount, faction, owners, display, stand state, NPC flags, emote state, pet
// name, lootable flag, channel) and of any object's scale. Registered for the whole type while the world is entered.
// Main thread only.
#pragma once

#include <cstdint>

// The unit type's handlers, in table order, and their removal.
void UnitRegisterFieldHandlers();
void UnitUnregisterFieldHandlers();

// The handlers themselves (guid, byte offset in the level, bytes, old bytes, none).
int32_t UnitOnTargetChanged(uint64_t guid, uint32_t offset, uint32_t bytes, const void* oldBytes, void* param);
int32_t UnitOnVirtualItemChanged(uint64_t guid, uint32_t offset, uint32_t bytes, const void* oldBytes, void* param);
int32_t UnitOnAuraChanged(uint64_t guid, uint32_t offset, uint32_t bytes, const void* oldBytes, void* param);
int32_t UnitOnLevelChanged(uint64_t guid, uint32_t offset, uint32_t bytes, const void* oldBytes, void* param);
int32_t UnitOnEntryChanged(uint64_t guid, uint32_t offset, uint32_t bytes, const void* oldBytes, void* param);
int32_t UnitOnHealthChanged(uint64_t guid, uint32_t offset, uint32_t bytes, const void* oldBytes, void* param);
int32_t UnitOnFlagsChanged(uint64_t guid, uint32_t offset, uint32_t bytes, const void* oldBytes, void* param);
int32_t UnitOnVisibilityChanged(uint64_t guid, uint32_t offset, uint32_t bytes, const void* oldBytes, void* param);
int32_t UnitOnLoyaltyChanged(uint64_t guid, uint32_t offset, uint32_t bytes, const void* oldBytes, void* param);
int32_t UnitOnMountChanged(uint64_t guid, uint32_t offset, uint32_t bytes, const void* oldBytes, void* param);
int32_t UnitOnFactionChanged(uint64_t guid, uint32_t offset, uint32_t bytes, const void* oldBytes, void* param);
int32_t UnitOnOwnerChanged(uint64_t guid, uint32_t offset, uint32_t bytes, const void* oldBytes, void* param);
int32_t UnitOnDisplayChanged(uint64_t guid, uint32_t offset, uint32_t bytes, const void* oldBytes, void* param);
int32_t UnitOnStandStateChanged(uint64_t guid, uint32_t offset, uint32_t bytes, const void* oldBytes, void* param);
int32_t UnitOnNpcFlagsChanged(uint64_t guid, uint32_t offset, uint32_t bytes, const void* oldBytes, void* param);
int32_t UnitOnEmoteStateChanged(uint64_t guid, uint32_t offset, uint32_t bytes, const void* oldBytes, void* param);
int32_t UnitOnPetNameChanged(uint64_t guid, uint32_t offset, uint32_t bytes, const void* oldBytes, void* param);
int32_t UnitOnDynamicFlagsChanged(uint64_t guid, uint32_t offset, uint32_t bytes, const void* oldBytes, void* param);
int32_t UnitOnChannelChanged(uint64_t guid, uint32_t offset, uint32_t bytes, const void* oldBytes, void* param);
int32_t ObjectScaleFieldChanged(uint64_t guid, uint32_t offset, uint32_t bytes, const void* oldBytes, void* param);
