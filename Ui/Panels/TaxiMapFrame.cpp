/*
 * Keeps one open flight master in a static record whose GUID doubles as the open mark, and signals
 * an event on opening and closing.
 */
#include "TaxiMapFrame.h"

#include "FrameScriptEvents.h"
#include "NpcInteraction.h"

namespace {

const uint32_t kEventTaxiMapOpened = 276;
const uint32_t kEventTaxiMapClosed = 277;

struct TAXIMAP {
  uint64_t flightMaster;
  uint32_t currentNode;
  uint64_t masks[2];
};
TAXIMAP s_taxi = {};

}  // namespace

void TaxiMapOpen(uint64_t flightMaster, uint32_t currentNode, uint64_t firstMask, uint64_t secondMask) {
  if (!flightMaster) return;
  // Returns before anything is stored, so the first call's node and masks stay.
  if (s_taxi.flightMaster == flightMaster) return;
  if (s_taxi.flightMaster) TaxiMapClose();
  NpcInteractionSet(flightMaster, NPC_INTERACTION_DISTANCE_SQ);
  s_taxi.flightMaster = flightMaster;
  s_taxi.currentNode = currentNode;
  s_taxi.masks[0] = firstMask;
  s_taxi.masks[1] = secondMask;
  FrameScript_SignalEvent(kEventTaxiMapOpened);
}

void TaxiMapClose() {
  // Kept in a local because the record is zeroed before the interaction ends; the nested close
  // then finds 0 and returns, so the closed event fires once.
  uint64_t flightMaster = s_taxi.flightMaster;
  if (!flightMaster) return;
  // Cleared first: ending the interaction closes this window again.
  s_taxi = TAXIMAP();
  NpcInteractionEndIfGuid(flightMaster);
  FrameScript_SignalEvent(kEventTaxiMapClosed);
}

uint64_t TaxiMapFrameGetFlightMaster() { return s_taxi.flightMaster; }
