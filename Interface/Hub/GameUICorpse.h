// The player's corpse: where it lies, whether the player stands within reach of
// it (40 units), and the reclaim and release timers (OS ticks).
//
// Main thread only.
#pragma once

#include <cstdint>

// At world entry: position unknown, out of range; a ghost asks the server where.
void CorpseReset();
void CorpseSetPosition(int32_t map, const float position[3]);
void CorpseGetPosition(int32_t* map, float position[3]);
void CorpseSetGuid(uint64_t guid);
uint64_t CorpseGetGuid();
void CorpseSetInRange(int32_t inRange);
// Every frame: in range when the map is known and the player is within 40 units.
void CorpseCheckRange();
void GameUISetCorpseReclaimDelay(uint32_t ms);
uint32_t GameUIGetCorpseRecoveryDelay();
void GameUISetReleaseTimer(uint32_t ms);
uint32_t GameUIGetReleaseTimeRemaining();
// No release timer (every interface load).
void GameUIClearReleaseTimer();
// Forgets everything without events (tests).
void CorpseForget();
