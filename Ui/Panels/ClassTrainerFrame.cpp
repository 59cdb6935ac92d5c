/*
 * Keeps one trainer session and its own copy of the service list in a single static record, which
 * the getters read directly. ClassTrainerSetNpc opens or closes the session, and
 * ClassTrainerSetServices replaces the list and tells the scripts to show it. The two are separate
 * steps: setting the services does not set the trainer.
 */
#include "ClassTrainerFrame.h"

#include "FrameScriptEvents.h"
#include "NpcInteraction.h"
#include "ObjectMgrClient.h"
#include "PlayerMerchant.h"
#include "SMem.h"
#include "SStr.h"

namespace {

const uint32_t kEventTrainerShow = 279;
const uint32_t kEventTrainerClosed = 281;
#define TRAINER_GREETING_CHARS 512u

struct CLASSTRAINER {
  uint64_t trainer;
  uint32_t trainerType;
  uint32_t count;
  TRAINERSERVICE* services;
  char greeting[TRAINER_GREETING_CHARS];
};
CLASSTRAINER s_trainer;

void FreeServices() {
  if (s_trainer.services) SMEM_FREE(s_trainer.services);
  s_trainer.services = nullptr;
  s_trainer.count = 0;
}

// A null column reads as 0 for each row, so a list may leave out columns it has no values for.
uint32_t Column(const uint32_t* column, uint32_t i) { return column ? column[i] : 0; }

}  // namespace

void ClassTrainerSetNpc(uint64_t trainer, uint32_t trainerType) {
  if (!trainer) {
    // Cleared first: ending the interaction closes the window of that NPC again.
    uint64_t closed = s_trainer.trainer;
    s_trainer.trainer = 0;
    // With a count of 0 the lookup returns null at once; the array itself stays allocated until
    // the next list or until the world is left.
    s_trainer.count = 0;
    FrameScript_SignalEvent(kEventTrainerClosed);
    if (closed) NpcInteractionEndIfGuid(closed);
    return;
  }
  // The player's own GUID opens a session without starting an NPC interaction.
  if (trainer != ClntObjMgrGetActivePlayer()) NpcInteractionSet(trainer, NPC_INTERACTION_DISTANCE_SQ);
  s_trainer.trainer = trainer;
  s_trainer.trainerType = trainerType;
}

void ClassTrainerSetServices(const TRAINERSERVICES& services) {
  FreeServices();
  // An empty list allocates nothing and leaves the pointer null.
  if (services.count)
    s_trainer.services = static_cast<TRAINERSERVICE*>(SMEM_ALLOC_ZERO(services.count * sizeof(TRAINERSERVICE)));
  s_trainer.count = services.count;
  for (uint32_t i = 0; i < services.count; ++i) {
    TRAINERSERVICE& service = s_trainer.services[i];
    service.spell = Column(services.spells, i);
    service.state = services.states ? services.states[i] : 0;
    service.moneyCost = Column(services.moneyCosts, i);
    service.pointCosts[0] = Column(services.pointCosts1, i);
    service.pointCosts[1] = Column(services.pointCosts2, i);
    service.level = services.levels ? services.levels[i] : 0;
    service.skillLine = Column(services.skillLines, i);
    service.skillRank = Column(services.skillRanks, i);
    for (uint32_t a = 0; a < 3; ++a) service.abilities[a] = Column(services.abilities[a], i);
  }
  SStrCopy(s_trainer.greeting, services.greeting ? services.greeting : "", sizeof(s_trainer.greeting));
  // Signalled last, so that handlers find the whole list and the greeting in place.
  FrameScript_SignalEvent(kEventTrainerShow);
}

uint64_t ClassTrainerGetNpc() { return s_trainer.trainer; }

uint32_t ClassTrainerGetType() { return s_trainer.trainerType; }

uint32_t ClassTrainerGetServiceCount() { return s_trainer.count; }

// The pointer is good only until the next list arrives or the world is left, since both free the
// array.
const TRAINERSERVICE* ClassTrainerGetService(uint32_t index) {
  return index < s_trainer.count ? &s_trainer.services[index] : nullptr;
}

const char* ClassTrainerGetGreeting() { return s_trainer.greeting; }

void ClassTrainerFrameLeaveWorld() {
  ClassTrainerSetNpc(0, 0);
  FreeServices();
}
