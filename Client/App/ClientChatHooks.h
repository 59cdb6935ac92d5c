// The active player's answers behind outgoing chat's entries of the game UI's
// world table: its languages and its text emotes.
#pragma once

struct GAMEUIWORLDHOOKS;

void ClientChatUiHooks(GAMEUIWORLDHOOKS* ui);
