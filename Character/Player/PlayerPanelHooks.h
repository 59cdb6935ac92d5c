// What the player module needs of the game UI's panels (the spell book, the
// action and pet bars, the trainer, trade-skill, craft and talent windows): one
// table the shell fills at start-up. Every entry may be null: the step is then
// skipped. Tests install recorders. Main thread only.
#pragma once

#include <cstdint>

struct PARTYMEMBERSTATS;
struct PETITIONCHARTER;
struct QUESTITEM;
struct TRADESTATE;
struct TRAINERSERVICES;

// A vendor's row as the vendor list gives it: vendor slot (0 marks an empty row),
// item id, display id, number available, price (copper), a value the window does
// not read, items per purchase.
struct PLAYERVENDORROW {
  uint32_t values[7];
};
enum : uint32_t { PLAYER_VENDOR_ROWS = 128 };

struct PLAYERPANELHOOKS {
  // The spell book: emptied before the initial spells, a spell added (the
  // server's slot code, announced, the rank it replaces), removed (keeping its
  // shapeshift form), replaced by a higher rank; the pet book; SPELLS_CHANGED.
  void (*spellBookReset)();
  void (*spellBookAddSpell)(uint32_t spell, int32_t slotCode, bool announce, uint32_t replaced);
  void (*spellBookRemoveSpell)(uint32_t spell, bool keepForm);
  void (*spellBookReplaceSpell)(uint32_t oldSpell, uint32_t newSpell);
  void (*spellBookClearPetSpells)();
  void (*spellBookAddPetSpell)(uint32_t spell);
  void (*spellBookFireSpellsChanged)();
  // The action bar: a slot's value (0..119), every slot of one spell given another,
  // a spell taken off every bar.
  void (*actionBarSetButton)(uint32_t slot, int32_t value);
  void (*actionBarReplaceSpell)(uint32_t oldSpell, uint32_t newSpell);
  void (*actionBarRemoveSpell)(uint32_t spell);
  // The pet bar: its 10 actions cleared, one set (the bar keeps no duplicates), the
  // pet (0 for none) with its end time (0 for none) and state; it fires PET_BAR_UPDATE.
  void (*petBarClear)();
  void (*petBarSetAction)(uint32_t index, uint32_t value);
  void (*petBarSetPet)(uint64_t guid, uint32_t endTime, uint32_t state);
  // The windows' lists rebuilt: trainer, talents, trade skills, craft.
  void (*classTrainerUpdateList)();
  void (*talentInfoRefresh)();
  void (*tradeSkillUpdateList)(int32_t reset);
  void (*craftUpdateList)();

  // The loot window (its opening and its items' removal go through the game UI's
  // loot calls): the server took the money.
  void (*lootFrameMoneyCleared)();

  // The merchant window.
  // A vendor's list (count rows, at most PLAYER_VENDOR_ROWS) opens the window; the
  // number available of the rows with a vendor slot changed (a purchase, a sold-out
  // answer). Both update entries are the same operation.
  void (*merchantShow)(uint64_t vendor, const PLAYERVENDORROW* rows, uint32_t count);
  void (*merchantUpdateItemCount)(uint64_t vendor, uint32_t vendorSlot, uint32_t available);
  void (*merchantUpdateAvailable)(uint64_t vendor, uint32_t vendorSlot, uint32_t available);

  // The quest dialogue and the quest log.
  // A dialogue begun with a giver in a state (0 greeting, 1 detail, 2 progress,
  // 3 reward) with its text; nothing unless the giver is in view.
  void (*questFrameBegin)(uint64_t giver, uint32_t state, const char* text, uint32_t questId);
  // The objectives text of the quest shown (empty clears it).
  void (*questFrameSetObjectiveText)(const char* text);
  // A greeting's quests: available ones (new or not) and those in progress.
  void (*questFrameAddAvailableQuest)(uint32_t questId, const char* title, uint32_t level, bool isNew);
  void (*questFrameAddActiveQuest)(uint32_t questId, const char* title, uint32_t level);
  // Fires QUEST_GREETING.
  void (*questFrameShowGreeting)();
  // The rewards offered (negative money: money the quest takes); fires QUEST_DETAIL
  // in the detail state, QUEST_COMPLETE otherwise.
  void (*questFrameSetRewards)(const char* title, const QUESTITEM* choices, uint32_t choiceCount,
                               const QUESTITEM* rewards, uint32_t rewardCount, int32_t money, uint32_t rewardSpell,
                               bool closeOnDecline);
  // The items still required; fires QUEST_PROGRESS.
  void (*questFrameSetRequiredItems)(const char* title, const QUESTITEM* items, uint32_t count, uint32_t requiredMoney,
                                     bool completable, bool closeOnDecline);
  // Fires QUEST_FINISHED and ends the NPC interaction.
  void (*questFrameClose)();
  // A quest another player shares; fires QUEST_ACCEPT_CONFIRM.
  void (*questFrameConfirmAccept)(uint32_t questId, const char* title, uint64_t sharer);
  // The giver of the open dialogue (0 for none).
  uint64_t (*questFrameGetGiver)();
  // The item of the reward the player chose (0 for none), cleared.
  uint32_t (*questFrameTakeChosenReward)();
  // Whether the log lists the quest (not as a header) with its time run out.
  bool (*questLogIsQuestTimedOut)(uint32_t questId);
  // Drops the map point of interest when it belongs to the quest.
  void (*questLogClearQuestPOI)(uint32_t questId);

  // The party frame.
  // The number of stored members.
  uint32_t (*partyCountMembers)();
  // A member's statistics record, null when guid is no member.
  PARTYMEMBERSTATS* (*partyGetMemberData)(uint64_t guid);

  // The class trainer, the guild registrar, petitions and the pet bar.
  // Opens the trainer session (guid 0 closes it).
  void (*classTrainerSetNpc)(uint64_t trainer, uint32_t trainerType);
  // Stores the trainer's services (the columns are copied).
  void (*classTrainerSetServices)(const TRAINERSERVICES& services);
  // Offers the charter: the interaction with the vendor, GUILD_REGISTRAR_SHOW.
  void (*guildRegistrarShow)(uint64_t vendor, const PETITIONCHARTER& charter);
  // The petition shown from now on (the previous one declined when not the player's).
  void (*petitionSetCurrent)(uint64_t item, uint32_t petitionId);
  // The shown petition's signatures (copied).
  void (*petitionSetSignatures)(uint32_t count, const uint64_t* signers, const uint32_t* values);
  // A signature added to item when it is the shown petition.
  void (*petitionAddSignature)(uint64_t item, uint64_t signer);

  // The bank, the trade window and the item-text reader.
  // The bank window opens for the banker (0 closes it).
  void (*bankFrameSetNpc)(uint64_t banker);
  // The trade window's reaction to a trade status (value, flag and the second
  // value only from status 12), and the whole trade state after every offer.
  void (*tradeFrameOnStatus)(uint32_t status, uint32_t value, bool flag, uint32_t value2);
  void (*tradeFrameOnTargetItems)(const TRADESTATE* state);
  // The item-text reader: its page shown for guid when guid is the object being
  // read (translate: in the reader's own skill), and that object (0 for none).
  void (*itemTextShowPage)(uint64_t guid, bool translate);
  uint64_t (*itemTextGetObject)();

  // The taxi map.
  // A flight master's map with the node the player stands at and the two node
  // masks (bit n: node n + 1); and closed.
  void (*taxiMapOpen)(uint64_t flightMaster, uint32_t currentNode, uint64_t firstMask, uint64_t secondMask);
  void (*taxiMapClose)();

  // The buff display.
  // An aura slot's end time (tick milliseconds); slots 0..55.
  void (*buffFrameSetEndTime)(uint32_t slot, uint32_t endTime);

  // ---- The minimap frame
  // A ping by guid (the player or a party member) at a world position.
  void (*minimapAddPing)(uint64_t guid, float x, float y);
  // ---- The character window and reputation
  // ---- The bags, bank, merchant and trade
  // ---- The mail
  // ---- The auction house and the item text
  // ---- The class trainer
  // ---- Trade skills and crafts
  // ---- Skills, talents, the pet and the stable
  // The skill window's list rebuilt: the player's skill fields changed.
  void (*skillInfoUpdateList)();
  // ---- The guild, petitions, duels and battlefields
  // The tabard designer opened for a vendor (its preview, interaction and event),
  // and the vendor of the open designer (0 for none).
  void (*tabardCreationFrameOpen)(uint64_t vendor);
  uint64_t (*tabardCreationFrameGetVendor)();
};
// Installs the table (copied); null restores the empty one.
void PlayerSetPanelHooks(const PLAYERPANELHOOKS* hooks);
const PLAYERPANELHOOKS& PlayerPanelHooks();
