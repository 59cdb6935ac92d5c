// The interface's reads of and calls on the object mirror's objects and units,
// each of the object GameUIObject finds: nothing there (false, null, nothing done)
// for any other GUID, and for a GUID that is not a unit where a unit is asked.
#pragma once

#include <cstdint>

// The object's position in the world.
bool GameUIObjectPosition(uint64_t guid, float xyz[3]);
// The object's own name; null when absent or nameless.
const char* GameUIObjectName(uint64_t guid);
// The unit's interface watch count: while one is held its field changes become
// unit events.
void GameUIUnitScriptWatch(uint64_t guid, bool watch);
// The unit's floating name marked for rebuild (its plate position and name record).
void GameUIUnitNameDirty(uint64_t guid);
