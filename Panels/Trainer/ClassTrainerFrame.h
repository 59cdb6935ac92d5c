// The trainer window: the services an NPC trainer sells, grouped under skill-line
// headers, each judged available, unavailable or used against the active player's
// spells, skills and level, with type and skill-line filters, collapsible headers,
// a selection and the purchase request. One module serves class, talent and
// trade-skill trainers. The server's list arrives through the player's handler
// (ClassTrainerSetNpc, then ClassTrainerSetServiceList); buying only sends a request.
//
// Main thread only.
#pragma once

#include <cstdint>

struct TRAINERSERVICES;

enum : int32_t {
  TRAINER_TYPE_CLASS = 0,
  TRAINER_TYPE_TALENT = 1,
  TRAINER_TYPE_TRADESKILL = 2,
};

enum : uint8_t {
  TRAINER_SERVICE_AVAILABLE = 0,
  TRAINER_SERVICE_UNAVAILABLE = 1,
  TRAINER_SERVICE_USED = 2,
  // A talent trainer's lower rank or a rank whose prerequisite is missing: never shown.
  TRAINER_SERVICE_HIDDEN_RANK = 3,
  TRAINER_SERVICE_STATES = 6,
};

// A spell id of -1 marks a header entry, which carries only its spell id and skill
// line; no function may read the rest of a header entry's record.
struct TrainerServiceInfo {
  int32_t spellId;
  int32_t skillLine;
  int32_t cost;
  int32_t pointCosts[2];
  uint8_t requiredLevel;
  int32_t requiredSkillLine;
  int32_t requiredSkillValue;
  int32_t stepRequirement;
  int32_t abilityRequirements[3];
  uint8_t state;
  int32_t visible;
};

// A trainer (not 0) opens the window; 0 closes it and fires TRAINER_CLOSED.
void ClassTrainerSetNpc(uint64_t trainer, uint32_t trainerType);
// Builds the list from the server's columns and fires TRAINER_SHOW.
void ClassTrainerSetServiceList(const TRAINERSERVICES& services);
// Re-judges every service against the player's state and fires TRAINER_UPDATE.
void ClassTrainerUpdateList();
// The entry at a 0-based position of the sorted list (headers and hidden entries
// included); null at or past the entry count.
const TrainerServiceInfo* ClassTrainerGetService(uint32_t index);

uint64_t ClassTrainerGetNpc();
int32_t ClassTrainerGetType();
uint32_t ClassTrainerGetEntryCount();
uint32_t ClassTrainerGetVisibleCount();
const char* ClassTrainerGetGreeting();

// The module's hooks and script functions.
void ClassTrainerFrameEnterWorld();
void ClassTrainerFrameLeaveWorld();
void ClassTrainerFrameShutdown();
void ClassTrainerFrameRegisterScriptFunctions();
void ClassTrainerFrameUnregisterScriptFunctions();
