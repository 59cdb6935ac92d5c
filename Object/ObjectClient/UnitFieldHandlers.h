// The change handlers that make the client follow the server's changes of a unit's
// words (health and death, the lootable flag, the display) and of any object's
// scale. Registered for the whole type while the world is entered. Main thread only.
#pragma once

#include <cstdint>

// The unit type's handlers, in table order, and their removal.
void UnitRegisterFieldHandlers();
void UnitUnregisterFieldHandlers();

// The handlers themselves (guid, byte offset in the level, bytes, old bytes, none).
int32_t UnitOnHealthChanged(uint64_t guid, uint32_t offset, uint32_t bytes, const void* oldBytes, void* param);
int32_t UnitOnDisplayChanged(uint64_t guid, uint32_t offset, uint32_t bytes, const void* oldBytes, void* param);
int32_t UnitOnDynamicFlagsChanged(uint64_t guid, uint32_t offset, uint32_t bytes, const void* oldBytes, void* param);
int32_t ObjectScaleFieldChanged(uint64_t guid, uint32_t offset, uint32_t bytes, const void* oldBytes, void* param);
