// Stand-ins for the services the start-up calls that do not exist yet: the
// console window, the frame registry and the client services'
// account name. Each does nothing and succeeds. Each service,
// once built, removes its entries here and takes their declarations into its
// own header.
#pragma once

#include <cstdint>

// Console window.
void ConsoleInitialize();
void ConsoleDestroy();

// Frame system: empties the frame registry.
void FrameRegistryDestroy();

// Client services: the account name (null is fatal; at most 63 characters kept).
void ClientServices_SetAccountName(const char* accountName);

