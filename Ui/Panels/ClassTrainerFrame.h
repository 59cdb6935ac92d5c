// The trainer window's session and service list: the trainer (0 while closed),
// its type and the services of its last list.
//
// Main thread only.
#pragma once

#include <cstdint>

struct TRAINERSERVICES;

struct TRAINERSERVICE {
  uint32_t spell;
  uint32_t state;
  uint32_t moneyCost;
  uint32_t pointCosts[2];
  uint32_t level;
  uint32_t skillLine;
  uint32_t skillRank;
  uint32_t abilities[3];
};

// A trainer opens the session (the interaction with it begins); 0 closes it and
// fires TRAINER_CLOSED.
void ClassTrainerSetNpc(uint64_t trainer, uint32_t trainerType);
// Copies the list and fires TRAINER_SHOW.
void ClassTrainerSetServices(const TRAINERSERVICES& services);
uint64_t ClassTrainerGetNpc();
uint32_t ClassTrainerGetType();
uint32_t ClassTrainerGetServiceCount();
// Null outside the list.
const TRAINERSERVICE* ClassTrainerGetService(uint32_t index);
const char* ClassTrainerGetGreeting();
// Closes the session and frees the list.
void ClassTrainerFrameLeaveWorld();
