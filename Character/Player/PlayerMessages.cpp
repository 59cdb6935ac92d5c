/*
 * Ties server message ids to the player module's handlers through one constant table. Registering
 * and unregistering both walk that table from first to last row, so the two can't drift apart: a
 * message added as a row is set and cleared without further code. The remaining functions expose
 * the same rows by index for callers that need to inspect them. Nothing here changes at run time,
 * and the module keeps no record of whether its handlers are currently set, so pairing the two
 * calls is up to the caller.
 */
#include "PlayerMessages.h"

#include "ClientServices/ClientServices.h"
#include "PlayerDispatch.h"
#include "PlayerFields.h"
#include "PlayerGuild.h"
#include "PlayerLoot.h"
#include "PlayerMerchant.h"
#include "PlayerParty.h"
#include "PlayerPetition.h"
#include "PlayerQuest.h"
#include "PlayerRequests.h"
#include "PlayerSpellLog.h"
#include "PlayerSpells.h"

namespace {

// One registration. Several ids may share a handler, which then has to tell them apart by the
// message id it receives: PlayerOnMerchantMessage serves four rows and PlayerOnTrainerMessage two.
// A new row for a shared handler therefore also needs a case inside that handler; in those two, an
// id without a case returns 0 and the message goes unread.
struct PLAYERMESSAGE {
  NETMESSAGE msgId;
  MESSAGE_HANDLER handler;
};

// Every message of the player module, in registration order.
const PLAYERMESSAGE s_messages[] = {
    {SMSG_MOUNTRESULT, PlayerOnMessage},
    {SMSG_DISMOUNTRESULT, PlayerOnMessage},
    {SMSG_INVENTORY_CHANGE_FAILURE, PlayerOnMessage},
    {SMSG_HEALSPELL_ON_PLAYER, PlayerOnMessage},
    {SMSG_HEALSPELL_ON_PLAYERS_PET, PlayerOnMessage},
    {SMSG_OPEN_CONTAINER, PlayerOnMessage},
    {SMSG_ITEM_PUSH_RESULT, PlayerOnMessage},
    {SMSG_LIST_INVENTORY, PlayerOnMerchantMessage},
    {SMSG_BUY_FAILED, PlayerOnMerchantMessage},
    {SMSG_BUY_ITEM, PlayerOnMerchantMessage},
    {SMSG_SELL_ITEM, PlayerOnMerchantMessage},
    {SMSG_LOOT_RESPONSE, PlayerOnSplitMoney},
    {SMSG_LOOT_RELEASE_RESPONSE, PlayerOnSplitMoney},
    {SMSG_LOOT_REMOVED, PlayerOnSplitMoney},
    {SMSG_LOOT_MONEY_NOTIFY, PlayerOnSplitMoney},
    {SMSG_LOOT_ITEM_NOTIFY, PlayerOnSplitMoney},
    {SMSG_LOOT_CLEAR_MONEY, PlayerOnSplitMoney},
    {MSG_SPLIT_MONEY, PlayerOnSplitMoney},
    {SMSG_LEARNED_SPELL, PlayerOnLearnedSpell},
    {SMSG_SUPERCEDED_SPELL, PlayerOnSupercededSpell},
    {SMSG_INITIAL_SPELLS, PlayerOnInitialSpells},
    {SMSG_ACTION_BUTTONS, PlayerOnActionButtons},
    {SMSG_PET_SPELLS, PlayerOnPetSpells},
    {SMSG_GROUP_INVITE, PlayerOnGroupInvite},
    {SMSG_GROUP_CANCEL, PlayerOnGroupCancel},
    {SMSG_GROUP_DECLINE, PlayerOnGroupDecline},
    {SMSG_GROUP_UNINVITE, PlayerOnGroupUninvite},
    {SMSG_GROUP_SET_LEADER, PlayerOnGroupSetLeader},
    {SMSG_GROUP_DESTROYED, PlayerOnGroupDestroyed},
    {SMSG_PARTY_COMMAND_RESULT, PlayerOnPartyCommandResult},
    {SMSG_GROUP_LIST, PlayerOnGroupList},
    {SMSG_QUESTGIVER_QUEST_LIST, PlayerOnQuestGiverMessage},
    {SMSG_QUESTGIVER_QUEST_INVALID, PlayerOnQuestGiverMessage},
    {SMSG_QUESTGIVER_QUEST_DETAILS, PlayerOnQuestGiverMessage},
    {SMSG_QUESTGIVER_REQUEST_ITEMS, PlayerOnQuestGiverMessage},
    {SMSG_QUESTGIVER_OFFER_REWARD, PlayerOnQuestGiverMessage},
    {SMSG_QUESTGIVER_QUEST_COMPLETE, PlayerOnQuestGiverMessage},
    {SMSG_QUESTGIVER_QUEST_FAILED, PlayerOnQuestGiverMessage},
    {SMSG_QUESTGIVER_STATUS, PlayerOnQuestGiverMessage},
    {SMSG_QUESTLOG_FULL, PlayerOnQuestGiverMessage},
    {SMSG_TRAINER_LIST, PlayerOnTrainerMessage},
    {SMSG_TRAINER_BUY_FAILED, PlayerOnTrainerMessage},
    {SMSG_SET_PROFICIENCY, PlayerOnSetProficiency},
    {SMSG_RESURRECT_REQUEST, PlayerOnResurrectRequest},
    {SMSG_INSPECT, PlayerOnInspect},
    {SMSG_READ_ITEM_OK, PlayerOnReadItemResult},
    {SMSG_READ_ITEM_FAILED, PlayerOnReadItemResult},
    {SMSG_CANCEL_COMBAT, PlayerOnCancelCombat},
    {SMSG_TAXINODE_STATUS, PlayerOnMessage},
    {SMSG_SHOWTAXINODES, PlayerOnMessage},
    {SMSG_ACTIVATETAXIREPLY, PlayerOnMessage},
    {SMSG_GUILD_INVITE, PlayerOnGuildInvite},
    {SMSG_GUILD_DECLINE, PlayerOnGuildDecline},
    {SMSG_GUILD_INFO, PlayerOnGuildInfo},
    {SMSG_GUILD_EVENT, PlayerOnGuildEvent},
    {SMSG_GUILD_COMMAND_RESULT, PlayerOnGuildCommandResult},
    {MSG_SAVE_GUILD_EMBLEM, PlayerOnSaveGuildEmblem},
    {MSG_TABARDVENDOR_ACTIVATE, PlayerOnTabardVendorActivate},
    {SMSG_PETITION_SHOWLIST, PlayerOnPetitionResult},
    {SMSG_PETITION_SHOW_SIGNATURES, PlayerOnPetitionResult},
    {SMSG_PETITION_SIGN_RESULTS, PlayerOnPetitionResult},
    {MSG_PETITION_DECLINE, PlayerOnPetitionResult},
    {SMSG_TURN_IN_PETITION_RESULTS, PlayerOnPetitionResult},
    {SMSG_UPDATE_AURA_DURATION, PlayerOnMessage},
    {SMSG_BINDPOINTUPDATE, PlayerOnMessage},
    {SMSG_BINDZONEREPLY, PlayerOnMessage},
    {SMSG_EMOTE, PlayerOnEmote},
    {SMSG_PLAYERBOUND, PlayerOnMessage},
    {SMSG_PLAYERBINDERROR, PlayerOnMessage},
    {SMSG_NEW_TAXI_PATH, PlayerOnMessage},
    {SMSG_PET_NAME_INVALID, PlayerOnMessage},
    {SMSG_EXPLORATION_EXPERIENCE, PlayerOnMessage},
    {SMSG_PARTY_MEMBER_STATS, PlayerOnPartyMemberStats},
    {SMSG_QUESTUPDATE_FAILED, PlayerOnQuestUpdate},
    {SMSG_QUESTUPDATE_FAILEDTIMER, PlayerOnQuestUpdate},
    {SMSG_QUESTUPDATE_COMPLETE, PlayerOnQuestUpdate},
    {SMSG_QUESTUPDATE_ADD_KILL, PlayerOnQuestUpdate},
    {SMSG_QUESTUPDATE_ADD_ITEM, PlayerOnQuestUpdate},
    {SMSG_QUEST_CONFIRM_ACCEPT, PlayerOnQuestConfirmAccept},
    {SMSG_SHOW_BANK, PlayerOnMessage},
    {SMSG_BUY_BANK_SLOT_RESULT, PlayerOnMessage},
    {SMSG_LEVELUP_INFO, PlayerOnMessage},
    {MSG_MINIMAP_PING, PlayerOnMessage},
    {SMSG_START_MIRROR_TIMER, PlayerOnMirrorTimer},
    {SMSG_PAUSE_MIRROR_TIMER, PlayerOnMirrorTimer},
    {SMSG_STOP_MIRROR_TIMER, PlayerOnMirrorTimer},
    {SMSG_TRIGGER_CINEMATIC, PlayerOnMessage},
    {SMSG_PLAYER_MACRO, PlayerOnMessage},
    {SMSG_ITEM_TIME_UPDATE, PlayerOnItemTimeUpdate},
    {SMSG_ITEM_ENCHANT_TIME_UPDATE, PlayerOnItemTimeUpdate},
    {MSG_RANDOM_ROLL, PlayerOnMessage},
    {SMSG_FISH_NOT_HOOKED, PlayerOnMessage},
    {SMSG_FISH_ESCAPED, PlayerOnMessage},
    {SMSG_REMOVED_SPELL, PlayerOnMessage},
    {SMSG_FORCEACTIONSHOW, PlayerOnMessage},
    {SMSG_GODMODE, PlayerOnMessage},
    {SMSG_CLEAR_FAR_SIGHT_IMMEDIATE, PlayerOnMessage},
    {SMSG_GMTICKET_CREATE, PlayerOnMessage},
    {SMSG_GMTICKET_UPDATETEXT, PlayerOnMessage},
    {SMSG_GMTICKET_GETTICKET, PlayerOnMessage},
    {SMSG_GMTICKET_DELETETICKET, PlayerOnMessage},
    {SMSG_CHAT_WRONG_FACTION, PlayerOnMessage},
    {SMSG_GMTICKET_SYSTEMSTATUS, PlayerOnMessage},
    {SMSG_SET_REST_START, PlayerOnMessage},
    {SMSG_SPIRIT_HEALER_CONFIRM, PlayerOnMessage},
    {SMSG_SPELLLOGEXECUTE, PlayerOnSpellLogExecute},
    {SMSG_SPELLLOGMISS, PlayerOnSpellLogMiss},
    {SMSG_SPELLDAMAGESHIELD, PlayerOnSpellDamageShield},
    {SMSG_SPELLNONMELEEDAMAGELOG, PlayerOnSpellNonMeleeDamageLog},
    {SMSG_SPELLDISPELLOG, PlayerOnSpellDispelLog},
    {SMSG_RESURRECT_FAILED, PlayerOnResurrectFailed},
    {SMSG_SPELLORDAMAGE_IMMUNE, PlayerOnSpellOrDamageImmune},
    {MSG_QUEST_PUSH_RESULT, PlayerOnMessage},
    {SMSG_DEBUGAURAPROC, PlayerOnDebugAuraProc},
};

}  // namespace

// Sets the handlers in table order. An id should appear in just one row, because each row makes
// its own call and the table does nothing to merge or detect duplicates.
void PlayerRegisterMessages() {
  // The null last argument means that no context is registered with any row. Handlers have to find
  // their state elsewhere, as the merchant handlers do with the active player and their static
  // list.
  for (const PLAYERMESSAGE& row : s_messages) ClientServices_SetMessageHandler(row.msgId, row.handler, nullptr);
}

// Walks the same rows as registration, so every id that was set is also cleared, including those
// that share a handler.
void PlayerUnregisterMessages() {
  // Only the message id is passed, not the handler. The call therefore can't say whose handler it
  // means, and an id in this table should not be given to another module while this one is
  // registered.
  for (const PLAYERMESSAGE& row : s_messages) ClientServices_ClearMessageHandler(row.msgId);
}

// Computed from the array itself, so it follows the table when rows are added or removed. Valid
// indexes run from 0 to one below this value; with the present 114 rows the last is 113, the
// SMSG_DEBUGAURAPROC row.
uint32_t PlayerMessageCount() { return uint32_t(sizeof(s_messages) / sizeof(s_messages[0])); }

// Index 7, for example, gives SMSG_LIST_INVENTORY. The index is the row's place in the table and
// not a message id, so inserting a row shifts the indexes after it.
NETMESSAGE PlayerMessageOpcode(uint32_t index) {
  // The index is unsigned, so this one comparison also catches a negative number converted by the
  // caller. Out of range gives message id 0 instead of reading past the array.
  return index < PlayerMessageCount() ? s_messages[index].msgId : NETMESSAGE(0);
}

// Pairs with PlayerMessageOpcode: the same index names the same row in both, so index 7 gives
// PlayerOnMerchantMessage. Past the end the result is null, which a caller must test before
// calling through it.
MESSAGE_HANDLER PlayerMessageHandler(uint32_t index) {
  return index < PlayerMessageCount() ? s_messages[index].handler : nullptr;
}
