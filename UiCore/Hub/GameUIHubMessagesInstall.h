// Fills the hub table's entries of the messages, cursor, corpse and zone.
#pragma once

struct GAMEUIHUBFUNCS;

void GameUIHubMessagesInstall(GAMEUIHUBFUNCS& hub);
