// The reputation window's module: the player's standing with up to 64 factions as
// the world server reports it, the base standing the player's race and class start
// with, the factions met (sorted by name), war declared or ended, and a chat line
// for each standing change. Main thread only.
#pragma once

#include <cstdint>

#define MAX_REPUTATION_FACTIONS 64u

enum : uint8_t { FACTIONFLAG_VISIBLE = 0x1, FACTIONFLAG_AT_WAR = 0x2 };

void ReputationInfoInitialize();
void ReputationInfoShutdown();
void ReputationInfoEnterWorld();
void ReputationInfoLeaveWorld();
void ReputationInfoRegisterScriptFunctions();
void ReputationInfoUnregisterScriptFunctions();

// Standing rank 0..6 of a total standing.
uint32_t ReputationStandingRank(int32_t total);
// The bar of a total standing within its rank, clamped to 0..1.
double ReputationBarValue(int32_t total);

// For the unit reactions: by faction id, war declared and the total standing (0
// and false for a faction without a reputation index).
bool ReputationIsAtWar(uint32_t faction);
int32_t ReputationGetStanding(uint32_t faction);

// The module's state, for its script functions.
struct REPUTATIONSTATE {
  int32_t factionId[MAX_REPUTATION_FACTIONS];
  int32_t baseStanding[MAX_REPUTATION_FACTIONS];
  int32_t standing[MAX_REPUTATION_FACTIONS];
  uint8_t flags[MAX_REPUTATION_FACTIONS];
  uint32_t visible[MAX_REPUTATION_FACTIONS];  // reputation indices, sorted by name
  uint32_t numVisible;
};
REPUTATIONSTATE& ReputationState();
// Standing + base standing of a reputation index (saturated).
int32_t ReputationTotal(uint32_t index);
// The localised name of the faction at a reputation index; null without a row.
const char* ReputationFactionName(uint32_t index);
// War declared (at war) or ended on a reputation index, sent to the server.
void ReputationSendAtWar(uint32_t index, bool atWar);
