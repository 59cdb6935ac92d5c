// The client's side of the movement module: its host hooks and globals. Entering the
// world creates them, leaving destroys them (after the last unit is freed). Refused
// movement data from the server is logged to "connection.log".
#pragma once

#include <cstdint>

// Creates the movement globals at the movement clock's now and installs the hooks.
void ClntMovementInitialize();
void ClntMovementShutdown();
