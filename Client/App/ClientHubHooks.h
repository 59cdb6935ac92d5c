// The providers behind the hub's loot, corpse and spell entries of the game
// UI's world table, and the world's zone texts reaching the hub.
#pragma once

struct GAMEUIWORLDHOOKS;

void ClientHubMessagesUiHooks(GAMEUIWORLDHOOKS* ui);
