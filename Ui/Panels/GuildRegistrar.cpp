/*
 * Keeps the registrar's vendor and a copy of its charter in one static record, stored before the
 * event so its handlers can read both. Leaving the world resets the record without an event.
 */
#include "GuildRegistrar.h"

#include "FrameScriptEvents.h"
#include "NpcInteraction.h"
#include "PlayerPetition.h"

namespace {

const uint32_t kEventGuildRegistrarShow = 350;

struct GUILDREGISTRAR {
  uint64_t vendor;
  PETITIONCHARTER charter;
};
GUILDREGISTRAR s_registrar;

}  // namespace

void GuildRegistrarShow(uint64_t vendor, const PETITIONCHARTER& charter) {
  NpcInteractionSet(vendor, NPC_INTERACTION_DISTANCE_SQ);
  s_registrar.vendor = vendor;
  s_registrar.charter = charter;
  FrameScript_SignalEvent(kEventGuildRegistrarShow);
}

uint64_t GuildRegistrarGetVendor() { return s_registrar.vendor; }

// Refers to the stored record, so the next offer changes what a kept reference reads.
const PETITIONCHARTER& GuildRegistrarGetCharter() { return s_registrar.charter; }

void GuildRegistrarLeaveWorld() { s_registrar = GUILDREGISTRAR(); }
