// What the object classes need of the subsystems above them (the party frames, the
// game interface), as one table of functions that the shell installs (ClientHooks);
// tests install recorders. Every entry may be null: the step it serves is skipped.
// With no world and no models yet, objects are mirrored and moved but not drawn.
#pragma once

#include <cstdint>

struct OBJECTCLIENTHOOKS {
  // The party frames hear of a new active player.
  void (*partyActivePlayerChanged)(uint64_t guid);
  // The game interface refreshes whether the player is alive or dead.
  void (*updatePlayerAliveState)();
};
// Installs the table (copied); null restores the empty one.
void ObjectClientSetHooks(const OBJECTCLIENTHOOKS* hooks);
const OBJECTCLIENTHOOKS& ObjectClientHooks();

// One line to "connection.log" about refused server data.
void ObjectClientLogProtocol(const char* format, ...) __attribute__((format(printf, 1, 2)));
