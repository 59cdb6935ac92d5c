/*
 * Runs the guild registrar window: it remembers the vendor and the charter on offer, tells the
 * scripts when to show and close, and handles their requests to buy or turn in a charter.
 * GuildRegistrarShow fills the shared state, the script functions work from it, and
 * GuildRegistrarClose clears the vendor. A non-zero vendor means the window is open, and buying
 * depends on it. The charter outlives a close and is reset on entering the world.
 */
#include "GuildRegistrar.h"

#include <cstring>

#include "Base/CDataStore.h"
#include "CurrentLocale.h"
#include "DBServerRecords.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "FrameScriptEvents.h"
#include "GameErrors.h"
#include "GameUIServices.h"
#include "NameFilter.h"
#include "NpcInteraction.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "PlayerPetition.h"
#include "PlayerRequests.h"
#include "PlayerWords.h"
#include "SStr.h"
#include "ScriptEventIds.h"

namespace {

// Numbers passed to DisplayGameError, as are those returned by NameError.
const uint32_t kErrNotEnoughMoney = 31;
const uint32_t kErrAlreadyInGuild = 75;
const uint32_t kErrGuildNameInvalid = 107;

struct GUILDREGISTRAR {
  uint64_t vendor;
  PETITIONCHARTER charter;
};
GUILDREGISTRAR s_registrar;

// The game error of a failed name check.
uint32_t NameError(uint32_t result) {
  switch (result) {
    case CHAR_NAME_NO_NAME: return 109;
    case CHAR_NAME_TOO_SHORT: return 110;
    case CHAR_NAME_MIXED_LANGUAGES: return 111;
    case CHAR_NAME_PROFANE: return 112;
    case CHAR_NAME_RESERVED: return 113;
    // Any other failed result gets the general message for an invalid guild name.
    default: return kErrGuildNameInvalid;
  }
}

void BuyCharter(const char* name) {
  CGPlayer_C* player = ClntObjMgrGetActivePlayerObjectChecked();
  // An empty name, a closed window or a missing player ends the purchase without a message.
  if (!*name || !s_registrar.vendor || !player || !player->m_playerData) return;
  if (player->m_playerData[PLAYER_GUILDID]) {
    DisplayGameError(kErrAlreadyInGuild);
    return;
  }
  // Having exactly the price is enough: at a cost of 1000, a player with 999 is refused and one
  // with 1000 goes on.
  if (player->m_playerData[PLAYER_FIELD_COINAGE] < s_registrar.charter.cost) {
    DisplayGameError(kErrNotEnoughMoney);
    return;
  }
  // The charter's record carries only the guild name (its title) and the offer.
  CGPetition petition;
  SStrCopy(petition.m_title, name, sizeof(petition.m_title));
  petition.m_valueLast = s_registrar.charter.index;
  PlayerBuyPetition(s_registrar.vendor, &petition);
}

int Script_CloseGuildRegistrar(lua_State*) {
  GuildRegistrarClose();
  return 0;
}

int Script_GetGuildCharterCost(lua_State* L) {
  FrameScriptApi_PushNumber(L, s_registrar.charter.cost);
  return 1;
}

int Script_BuyGuildCharter(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1)) FrameScriptApi_Error(L, "%s", "Usage: BuyGuildCharter(guildName)");
  const char* name = FrameScriptApi_ToString(L, 1);
  // A null name is checked as an empty string, so the validator is not handed a null pointer.
  uint32_t result = NameValidateGuild(g_currentLocale, name ? name : "");
  if (result != CHAR_NAME_SUCCESS) {
    DisplayGameError(NameError(result));
    FrameScriptApi_PushNil(L);
    return 1;
  }
  BuyCharter(name);
  // The 1 says that the name passed the check. BuyCharter may still have refused for money or an
  // existing guild, which it reports through its own game error.
  FrameScriptApi_PushNumber(L, 1);
  return 1;
}

int Script_TurnInGuildCharter(lua_State*) {
  if (ClntObjMgrGetActivePlayerObjectChecked()) PlayerTurnInGuildCharter();
  return 0;
}

int Script_GetTabardInfo(lua_State*) {
  if (ClntObjMgrGetActivePlayerObjectChecked()) {
    CDataStore msg;
    // The vendor is written before the close below, which sets it to 0; the other way round the
    // message would carry no vendor.
    msg.Put32(uint32_t(MSG_TABARDVENDOR_ACTIVATE)).Put64(s_registrar.vendor);
    msg.Finalize();
    GameUISend(&msg);
  }
  GuildRegistrarClose();
  return 0;
}

const struct {
  const char* name;
  FrameScript_Function function;
} kFunctions[] = {
    {"CloseGuildRegistrar", Script_CloseGuildRegistrar},
    {"GetGuildCharterCost", Script_GetGuildCharterCost},
    {"BuyGuildCharter", Script_BuyGuildCharter},
    {"TurnInGuildCharter", Script_TurnInGuildCharter},
    {"GetTabardInfo", Script_GetTabardInfo},
};
static_assert(sizeof(kFunctions) / sizeof(kFunctions[0]) == 5, "the guild registrar has 5 script functions");

}  // namespace

void GuildRegistrarShow(uint64_t vendor, const PETITIONCHARTER& charter) {
  // The interaction is set before the new vendor is stored, so a close it might trigger would act
  // on the old vendor. The event comes last, so that its handlers already read the new cost.
  NpcInteractionSet(vendor, NPC_INTERACTION_DISTANCE_SQ);
  s_registrar.vendor = vendor;
  s_registrar.charter = charter;
  FrameScript_SignalEvent(EVENT_GUILD_REGISTRAR_SHOW);
}

void GuildRegistrarClose() {
  uint64_t vendor = s_registrar.vendor;
  // With no vendor the close does nothing, so the scripts, the tabard request and leaving the
  // world can each call it without checking, and the closed event is not repeated.
  if (!vendor) return;
  FrameScript_SignalEvent(EVENT_GUILD_REGISTRAR_CLOSED);
  // Cleared first: ending the interaction calls back into this close.
  s_registrar.vendor = 0;
  NpcInteractionEndIfGuid(vendor);
}

uint64_t GuildRegistrarGetVendor() { return s_registrar.vendor; }

const PETITIONCHARTER& GuildRegistrarGetCharter() { return s_registrar.charter; }

// Only the offer is reset here; the vendor was already cleared by the close on leaving the world.
void GuildRegistrarEnterWorld() { s_registrar.charter = PETITIONCHARTER(); }

void GuildRegistrarLeaveWorld() { GuildRegistrarClose(); }

void GuildRegistrarRegisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_RegisterFunction(row.name, row.function);
}

void GuildRegistrarUnregisterScriptFunctions() {
  for (const auto& row : kFunctions) FrameScript_UnregisterFunction(row.name);
}
