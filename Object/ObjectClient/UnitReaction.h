// How two units stand toward each other: reaction levels from the faction
// templates, the active player's reputation standings and the mirrored unit state
// (controllers, duels, party), and the attack and assistance rules built on them.
// Pure queries on the main thread.
//
// Missing table records give neutral (3) or count as a faction without reputation;
// a Faction record whose reputation index is outside the reputation list counts as
// one without reputation. Controller GUIDs that name nothing in view are no error.
#pragma once

#include <cstdint>

struct FactionTemplateRec;

// Reaction levels: below 2 is an enemy, 4 or more a friend.
enum : int32_t {
  REACTION_BELOW_HOSTILE = 0,
  REACTION_HOSTILE = 1,
  REACTION_UNFRIENDLY = 2,
  REACTION_NEUTRAL = 3,
  REACTION_FRIENDLY = 4,
};

bool FactionHasReputation(uint32_t factionId);
// A template toward unit b (the game objects' reaction too).
int32_t FactionTemplateGetReaction(uint32_t templateId, uint64_t b);
// The pure template rule, source toward destination: 1, 3 or 4.
int32_t FactionTemplateCompare(const FactionTemplateRec& source, const FactionTemplateRec& destination);
// The active player's standing rank: above 2099 6, 899 5, 299 4; 0 and above 3,
// -300 and above 2, -600 and above 1, below that 0.
int32_t ReputationRankOfStanding(int32_t standing);

// By GUID, for the hook tables: a missing unit is neutral, attacks nothing and is
// not flagged.
int32_t UnitGetReaction(uint64_t a, uint64_t b);
bool UnitCanAttack(uint64_t attacker, uint64_t target);
bool UnitCanAssist(uint64_t helper, uint64_t target);
bool UnitIsPvPFlagged(uint64_t guid);
// A's template toward the template of B's race (ChrRaces): 1, 3 or 4; and whether
// that is above hostile.
int32_t UnitGetRaceReaction(uint64_t a, uint64_t b);
bool UnitIsNotHostileToRace(uint64_t a, uint64_t b);
// Whether a player may talk to or use the services of a creature (a ghost only
// those whose record allows ghosts).
bool UnitCanInteract(uint64_t player, uint64_t creature);
// Different units whose templates share their faction group.
bool UnitCanCooperate(uint64_t a, uint64_t b);
// The same side through the active player's party (a unit with itself too).
bool UnitIsInPartyWith(uint64_t a, uint64_t b);
