// The handlers of the client's interactive event context: the initialise event
// (its first turn) starts the services that need the running loop and the game,
// then runs the start-up script "autoexec.ktf"; the destroy event tears them
// down in the reverse order. Game modules join these lists as they are built.
#pragma once

#include <cstdint>

// Initialise-event handler (priority 1000). Returns 1. Fatal off an interactive context.
int32_t ClientOnInitialize(const void* data, void* param);
// Destroy-event handler (priority 1000). Returns 1. Fatal off an interactive context.
int32_t ClientOnDestroy(const void* data, void* param);

// The game's start-up and teardown, called by the two handlers.
void ClientInitializeGame();
void ClientDestroyGame();

// The cache timer of the start-up and teardown (on the interactive context's turn):
// every 250 ms it ages the device textures and re-arms itself.
void ClientCacheUpdateStart();
void ClientCacheUpdateStop();
// The armed cache timer's id; 0 before the start and after the teardown.
uint32_t ClientCacheTimerId();

// The name filter's steps of the game start and teardown.
void ClientNameFilterStart();
void ClientNameFilterStop();
