#include "SpellMessages.h"

#include "Base/CDataStore.h"
#include "ClientServices/ClientServices.h"
#include "SpellCooldowns.h"
#include "SpellFailure.h"
#include "SpellValues.h"

namespace {

struct SPELLHANDLER {
  NETMESSAGE opcode;
  MESSAGE_HANDLER handler;
};

const SPELLHANDLER s_handlers[] = {
    {SMSG_CAST_RESULT, SpellOnCastResult},
    {SMSG_SPELL_START, SpellOnSpellStartOrGo},
    {SMSG_SPELL_GO, SpellOnSpellStartOrGo},
    {SMSG_SPELL_FAILURE, SpellOnSpellFailure},
    {SMSG_PET_CAST_FAILED, SpellOnPetCastFailed},
    {SMSG_SPELL_COOLDOWN, SpellOnSpellCooldown},
    {SMSG_ITEM_COOLDOWN, SpellOnItemCooldown},
    {SMSG_COOLDOWN_EVENT, SpellOnCooldownEvent},
    {SMSG_CLEAR_COOLDOWN, SpellOnCooldownEvent},
    {SMSG_COOLDOWN_CHEAT, SpellOnCooldownCheat},
    {SMSG_PET_TAME_FAILURE, SpellOnPetTameFailure},
    {SMSG_SPELL_DELAYED, SpellOnSpellDelayed},
    {MSG_CHANNEL_START, SpellOnChannelStart},
    {MSG_CHANNEL_UPDATE, SpellOnChannelUpdate},
    {MSG_ADD_DYNAMIC_TARGET, SpellOnAddDynamicTarget},
    {SMSG_PLAY_SPELL_VISUAL, SpellOnPlaySpellVisual},
    {SMSG_SET_FLAT_SPELL_MODIFIER, SpellOnSetSpellModifier},
    {SMSG_SET_PCT_SPELL_MODIFIER, SpellOnSetSpellModifier},
};

}  // namespace

void SpellClientInitialize() {
  for (const SPELLHANDLER& h : s_handlers) ClientServices_SetMessageHandler(h.opcode, h.handler, nullptr);
  SpellModifiersClear();
}

void SpellClientShutdown() {
  for (const SPELLHANDLER& h : s_handlers) ClientServices_ClearMessageHandler(h.opcode);
  SpellClearAllHistory();
}

int32_t SpellOnCastResult(void*, NETMESSAGE, uint32_t, CDataStore*) { return 1; }
int32_t SpellOnSpellStartOrGo(void*, NETMESSAGE, uint32_t, CDataStore*) { return 1; }
int32_t SpellOnSpellFailure(void*, NETMESSAGE, uint32_t, CDataStore*) { return 1; }
int32_t SpellOnSpellDelayed(void*, NETMESSAGE, uint32_t, CDataStore*) { return 1; }
int32_t SpellOnChannelStart(void*, NETMESSAGE, uint32_t, CDataStore*) { return 1; }
int32_t SpellOnChannelUpdate(void*, NETMESSAGE, uint32_t, CDataStore*) { return 1; }
int32_t SpellOnAddDynamicTarget(void*, NETMESSAGE, uint32_t, CDataStore*) { return 1; }
int32_t SpellOnPlaySpellVisual(void*, NETMESSAGE, uint32_t, CDataStore*) { return 1; }

bool SpellReadResistLog(SPELLRESISTLOG* record, CDataStore* msg) {
  *record = SPELLRESISTLOG{};
  (void)msg;
  return false;
}
