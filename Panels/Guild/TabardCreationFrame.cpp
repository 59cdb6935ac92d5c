/*
 * Opens and closes the tabard designer around one kept vendor guid, where 0 means that no window
 * is open. Opening marks the player's character component for a rebuild with the tabard, begins
 * the interaction and then tells the scripts. Closing restores the worn look, tells the scripts
 * and ends the interaction. Leaving the world takes that same close, while entering it just
 * forgets the guid.
 */
#include "TabardCreationFrame.h"

#include "CharacterComponent.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "FrameScriptEvents.h"
#include "NpcInteraction.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "PlayerGuild.h"
#include "ScriptEventIds.h"

namespace {

const uint32_t kTabardCost = 100000;  // copper
// The body texture's sections the tabard covers.
const uint32_t kTabardSections = (1u << 2) | (1u << 4);

uint64_t s_vendor = 0;

int Script_CloseTabardCreation(lua_State*) {
  TabardCreationFrameClose();
  return 0;
}

int Script_GetTabardCreationCost(lua_State* L) {
  FrameScriptApi_PushNumber(L, kTabardCost);
  return 1;
}

const struct {
  const char* name;
  FrameScript_Function function;
} kFunctions[] = {
    {"CloseTabardCreation", Script_CloseTabardCreation},
    {"GetTabardCreationCost", Script_GetTabardCreationCost},
};
static_assert(sizeof(kFunctions) / sizeof(kFunctions[0]) == 2, "the tabard designer has 2 script functions");

}  // namespace

void TabardCreationFrameOpen(uint64_t vendor) {
  s_vendor = vendor;
  if (CGPlayer_C* player = ClntObjMgrGetActivePlayerObjectChecked()) {
    if (CharacterComponent* component = player->GetComponent()) {
      component->m_tabardShown = 1;
      component->m_geosetsDirty = 1;
      // Or-ed in, so sections already waiting for a rebuild stay marked; the mask is bits 2 and 4,
      // 0x14.
      component->m_dirtySections |= kTabardSections;
      CharacterComponentUpdateTextures(component, true);
    }
  }
  NpcInteractionSet(vendor, NPC_INTERACTION_DISTANCE_SQ);
  FrameScript_SignalEvent(EVENT_OPEN_TABARD_FRAME);
}

void TabardCreationFrameClose() {
  uint64_t vendor = s_vendor;
  // Makes a repeated close harmless: the event is not fired again, and the call coming back from
  // the interaction's end stops here.
  if (!vendor) return;
  if (CGPlayer_C* player = ClntObjMgrGetActivePlayerObjectChecked()) PlayerRestoreTabard(player);
  FrameScript_SignalEvent(EVENT_CLOSE_TABARD_FRAME);
  // Cleared first: ending the interaction calls back into this close.
  s_vendor = 0;
  NpcInteractionEndIfGuid(vendor);
}

uint64_t TabardCreationFrameGetVendor() { return s_vendor; }

void TabardCreationFrameEnterWorld() { s_vendor = 0; }

void TabardCreationFrameLeaveWorld() { TabardCreationFrameClose(); }

void TabardCreationFrameRegisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_RegisterFunction(row.name, row.function);
}

void TabardCreationFrameUnregisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_UnregisterFunction(row.name);
}
