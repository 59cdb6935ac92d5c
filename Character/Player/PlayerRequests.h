// The player's requests, its NPC interaction and the NPC questions the interface
// and the unit code ask. Each request is one message sent through the client
// services (nothing without a connection). Main thread only.
#pragma once

#include <cstdint>

#include "Net/Opcodes.h"

class CDataStore;
class CGGameObject_C;
class CGPlayer_C;
class CGUnit_C;
struct CGPetition;
struct EmotesTextRec;

// Party, guild, quest and ticket requests with fixed bodies.
void PlayerAcceptGroup();
void PlayerDeclineGroup();
void PlayerLeaveGroup();
void PlayerAcceptGuild();
void PlayerDeclineGuild();
void PlayerGetGMTicket();
void PlayerDeleteGMTicket();

// Every quest giver (units and game objects) the player is not hostile to, and
// every flight master, asked for its status.
void PlayerQueryQuestGiverStatuses();
void PlayerQueryTaxiNodeStatuses();
// The unit gives quests and has something to offer (its status is not 0 or 1).
bool UnitIsQuestGiverWithStatus(const CGUnit_C* unit);
// The melee reach between the active player and a unit, and 1.05 times it squared;
// 0 when either is missing.
float UnitGetMeleeRange(uint64_t victimGuid);
float UnitGetMeleeRangeSquared(uint64_t victimGuid);

// The right click's actions for the unit hooks: the active player interacts with
// a unit, or asks for its loot (walking to it first when it is far).
void PlayerInteractWithUnitOf(uint64_t guid);
void PlayerRequestLootOf(uint64_t guid);

// The trainer whose list was asked for last (its SMSG_TRAINER_LIST is accepted).
uint64_t PlayerGetAskedTrainer();
// The spirit healer kept when the player was asked to confirm the experience loss.
uint64_t PlayerGetSpiritHealer();
// The asked trainer and the spirit healer forgotten (entering and leaving the world).
void PlayerNpcRequestsClear();

// SMSG_READ_ITEM_OK (174), SMSG_READ_ITEM_FAILED (175).
int32_t PlayerOnReadItemResult(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);

// ---- The character window and reputation
// CMSG_SET_AMMO: the ammunition entry the player shoots (0 removes it).
void PlayerSetAmmo(uint32_t entry);

// ---- The player's requests and NPC interaction. The requests without a player
// speak for the active player.
// A right click on a friendly unit: the service its NPC flags name is asked for,
// after walking to it when it is far and walkIfFar is set.
void PlayerInteractWithUnit(CGPlayer_C* player, CGUnit_C* unit, bool walkIfFar);
// The player may use the unit now: within reach (or AutoInteract on), not its
// loot target, nothing in use, alive, steady and controlled.
bool PlayerCanInteractNow(const CGPlayer_C* player, const CGUnit_C* unit);
// A spell cast at an object starts: it is in use, and the player reaches for it.
void PlayerOnSpellStartAt(CGPlayer_C* player, uint64_t guid);
bool PlayerIsCreatureTracked(const CGPlayer_C* player, const CGUnit_C* unit);
bool PlayerIsResourceTracked(const CGPlayer_C* player, const CGGameObject_C* gameObject);
void PlayerQueryQuestGiverStatus(uint64_t guid);
// Sent only while the unit is not hostile to the player.
void PlayerQueryTaxiNodeStatus(const CGUnit_C* unit);
void PlayerQueryAvailableTaxiNodes(uint64_t flightMaster);
void PlayerActivateTaxi(uint64_t flightMaster, uint32_t sourceNode, uint32_t destinationNode);
// SMSG_TAXINODE_STATUS and SMSG_SHOWTAXINODES (false: the body was cut) and
// SMSG_ACTIVATETAXIREPLY's result.
bool PlayerOnTaxiNodeStatus(CDataStore* msg);
bool PlayerOnShowTaxiNodes(CDataStore* msg);
void PlayerOnActivateTaxiReply(uint32_t result);

// The NPC services, each with the unit's GUID as its body.
void PlayerInspect(uint64_t guid);  // nothing for GUID 0
void PlayerGossipHello(uint64_t guid);
void PlayerQuestGiverHello(uint64_t guid);
// With an item on the cursor the item is sold to the vendor instead.
void PlayerListInventory(uint64_t guid);
// The trainer asked is remembered; its window's old trainer closes.
void PlayerTrainerList(uint64_t guid);
void PlayerBinderActivate(uint64_t guid);
void PlayerBankerActivate(uint64_t guid);
void PlayerPetitionShowList(uint64_t guid);
// Nothing for the open tabard frame's vendor; an error without the tabard geoset.
void PlayerTabardVendorActivate(uint64_t guid);
void PlayerBattlefieldList(uint64_t guid);
void PlayerAuctionHello(uint64_t guid);
void PlayerListStabledPets(uint64_t guid);
// The resurrection offer answered (only while one is stored; it is forgotten).
void PlayerSendResurrectResponse(bool accept);
// A ghost near the healer: a healer's GUID asks to confirm the experience loss,
// GUID 0 (confirmed) sends the stored healer's activation.
void PlayerSpiritHealerActivate(CGPlayer_C* player, uint64_t guid);
void PlayerRequestLoot(CGPlayer_C* player, CGUnit_C* unit, bool walkIfFar);
void PlayerShowResurrectRequest(CGPlayer_C* player, const char* text);
// The text emote at a target (0: at itself) sent, unless its emote may not be
// done while moving; an emote that sets a stand state sets it first.
void UnitSendTextEmote(CGUnit_C* unit, const EmotesTextRec* textEmote, uint64_t target);

// Party and guild.
void PlayerInviteByName(const char* name);
// 0 (nothing sent) when the client has no such player.
int32_t PlayerInviteByGuid(uint64_t guid);
void PlayerUninviteByName(const char* name);
int32_t PlayerUninviteByGuid(uint64_t guid);
int32_t PlayerPromoteToLeader(uint64_t guid);
void PlayerSetLootMethod(uint32_t method, uint64_t masterLooter);
// Loot, vendors and petitions.
void PlayerAutoStoreLootItem(uint8_t lootSlot);
void PlayerStoreLootInSlot(uint8_t bagIndex, uint8_t slot, uint8_t lootSlot);
void PlayerLootMoney();  // only while the player has a loot target
void PlayerSellItem(uint64_t vendor, uint64_t item, uint8_t count);
void PlayerBuyItem(uint64_t vendor, uint32_t itemId, uint8_t count);
void PlayerBuyItemInSlot(uint64_t vendor, uint32_t itemId, uint64_t bag, uint8_t slot, uint8_t count);
void PlayerBuyPetition(uint64_t vendor, const CGPetition* petition);
void PlayerShowPetitionSignatures(uint64_t petitionItem);  // nothing for GUID 0
// The first charter item of the backpack or the bags whose petition is ready.
void PlayerTurnInGuildCharter();
// Quests. A request whose body is the giver and the quest: asking about the quest
// (CMSG_QUESTGIVER_QUERY_QUEST), accepting it (_ACCEPT_QUEST), turning it in
// (_COMPLETE_QUEST) or asking for its reward (_REQUEST_REWARD).
void PlayerQuestGiverRequest(NETMESSAGE opcode, uint64_t questGiver, uint32_t quest);
void PlayerChooseQuestReward(uint64_t questGiver, uint32_t quest, uint32_t reward);
void PlayerPushQuestToParty(uint32_t quest);
void PlayerRemoveQuest(uint8_t questLogSlot);
// Item text: the item in a container's slot read (nothing outside the backpack and
// the equipped bags), and the server's answer.
void PlayerReadItem(uint64_t container, uint8_t slot);
void PlayerReadItemResult(uint32_t opcode, CDataStore* msg);
// GM tickets (the text cut to 511 characters; an empty one is refused).
void PlayerNewGMTicket(uint8_t category, const char* text);
void PlayerUpdateGMTicket(uint8_t category, const char* text);
