/*
 * Fills two tables with the addresses of panel functions and returns them by value. No panel
 * function runs while a table is built; each is called later, through its entry, by whoever holds
 * the table. The functions are assigned directly with no adapter between, so a changed panel
 * signature has to be matched by the entry's type. Nothing is kept between calls, so building a
 * table again gives the same entries.
 */
#include "ClientPanelJoins.h"

#include "ActionBarFrame.h"
#include "BankFrame.h"
#include "BuffFrame.h"
#include "CharacterPanelsInstall.h"
#include "ClassTrainerFrame.h"
#include "CraftInfo.h"
#include "GuildPanelsInstall.h"
#include "GuildRegistrar.h"
#include "ItemTextFrame.h"
#include "LootFrame.h"
#include "MerchantFrame.h"
#include "MinimapFrame.h"
#include "PartyFrame.h"
#include "PetInfo.h"
#include "PetPanelsInstall.h"
#include "PetitionInfo.h"
#include "QuestFrame.h"
#include "QuestLog.h"
#include "SkillInfo.h"
#include "SpellBookFrame.h"
#include "SpellPanelsInstall.h"
#include "TabardCreationFrame.h"
#include "TalentInfo.h"
#include "TaxiMapFrame.h"
#include "TradeFrame.h"
#include "TrainerPanelsInstall.h"

// Entries are grouped by window, and their order has no effect because each is assigned by name. A
// new entry needs its own line here, or it stays null in the returned table.
PLAYERPANELHOOKS ClientPlayerPanelHooks() {
  // The empty braces zero the table first, so an entry left unassigned below reads as null rather
  // than as a stray address.
  PLAYERPANELHOOKS hooks = {};
  // The spell book and the action bar.
  hooks.spellBookReset = SpellBookReset;
  hooks.spellBookAddSpell = SpellBookAddSpell;
  hooks.spellBookRemoveSpell = SpellBookRemoveSpell;
  hooks.spellBookReplaceSpell = SpellBookReplaceSpell;
  hooks.spellBookClearPetSpells = SpellBookClearPetSpells;
  hooks.spellBookAddPetSpell = SpellBookAddPetSpell;
  hooks.spellBookFireSpellsChanged = SpellBookFireSpellsChanged;
  hooks.actionBarSetButton = ActionBarSetButtonFromServer;
  hooks.actionBarReplaceSpell = ActionBarReplaceSpell;
  hooks.actionBarRemoveSpell = ActionBarRemoveSpell;
  // The pet bar.
  hooks.petBarClear = PetClearActions;
  hooks.petBarSetAction = PetBarSetServerAction;
  hooks.petBarSetPet = PetBarSetServerPet;
  // The trainer, trade-skill, craft, talent and skill windows.
  hooks.classTrainerUpdateList = ClassTrainerUpdateList;
  // The same function also serves as refreshTalents in the player object's table, so a change to
  // it reaches both callers.
  hooks.talentInfoRefresh = TalentInfoUpdatePoints;
  hooks.tradeSkillUpdateList = TradeSkillRebuildForPlayer;
  hooks.craftUpdateList = CraftUpdateList;
  hooks.classTrainerSetNpc = ClassTrainerSetNpc;
  hooks.classTrainerSetServices = ClassTrainerSetServiceList;
  hooks.skillInfoUpdateList = SkillInfoUpdateList;
  // The loot window, the merchant, the bank and trade.
  hooks.lootFrameMoneyCleared = LootFrameMoneyCleared;
  hooks.merchantShow = MerchantShow;
  hooks.merchantUpdateItemCount = MerchantUpdateItemCount;
  // Two entries share one function: a changed item count and a changed availability both end in
  // MerchantUpdateItemCount.
  hooks.merchantUpdateAvailable = MerchantUpdateItemCount;
  hooks.bankFrameSetNpc = BankFrameSetNpc;
  hooks.tradeFrameOnStatus = TradeFrameOnStatus;
  hooks.tradeFrameOnTargetItems = TradeFrameOnTargetItems;
  // The quest dialogue and the quest log.
  hooks.questFrameBegin = QuestFrameSetState;
  hooks.questFrameSetObjectiveText = QuestFrameSetObjectiveText;
  hooks.questFrameAddAvailableQuest = QuestFrameAddAvailableQuest;
  hooks.questFrameAddActiveQuest = QuestFrameAddActiveQuest;
  hooks.questFrameShowGreeting = QuestFrameShowGreeting;
  hooks.questFrameSetRewards = QuestFrameSetRewards;
  hooks.questFrameSetRequiredItems = QuestFrameSetRequiredItems;
  hooks.questFrameClose = QuestFrameClose;
  hooks.questFrameConfirmAccept = QuestFrameConfirmAccept;
  hooks.questFrameGetGiver = QuestFrameGetGiver;
  hooks.questFrameTakeChosenReward = QuestFrameTakeChosenReward;
  // The timed-out question is answered by the quest log's failed state, so the caller gets
  // whatever QuestLogIsQuestFailed counts as failed.
  hooks.questLogIsQuestTimedOut = QuestLogIsQuestFailed;
  hooks.questLogClearQuestPOI = QuestLogClearQuestPOI;
  // The party.
  hooks.partyCountMembers = PartyCountMembers;
  hooks.partyGetMemberData = PartyFrameGetMemberData;
  // The guild registrar, petitions and the tabard designer.
  hooks.guildRegistrarShow = GuildRegistrarShow;
  hooks.petitionSetCurrent = PetitionSetup;
  hooks.petitionSetSignatures = PetitionSetSigners;
  hooks.petitionAddSignature = PetitionAddSigner;
  hooks.tabardCreationFrameOpen = TabardCreationFrameOpen;
  hooks.tabardCreationFrameGetVendor = TabardCreationFrameGetVendor;
  // The item-text reader.
  hooks.itemTextShowPage = ItemTextShowPage;
  hooks.itemTextGetObject = ItemTextFrameGetObject;
  // The maps and the buffs.
  hooks.taxiMapOpen = TaxiMapOpen;
  hooks.taxiMapClose = TaxiMapClose;
  hooks.buffFrameSetEndTime = BuffFrameSetEndTime;
  hooks.minimapAddPing = MinimapFrameAddPing;
  return hooks;
}

GAMEUICHARACTERHOOKS ClientGameUICharacterHooks() {
  // These initializers are matched by position, not by name, so their order must follow the field
  // order of GAMEUICHARACTERHOOKS. Inserting a field ahead of them would shift both.
  return {CharacterPanelsRegisterFrameTypes, GuildPanelsRegisterTabardFrameType};
}
