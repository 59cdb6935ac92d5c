// The active player's requests that need no player object (the others are on
// CGPlayer_C, ObjectClasses.h) and the NPC questions the interface and the unit
// code ask. Each request is one message sent through the client services (nothing
// without a connection). Main thread only.
#pragma once

#include <cstdint>

#include "Net/Opcodes.h"

class CDataStore;
class CGUnit_C;

// Party, guild, quest and ticket requests with fixed bodies.
void PlayerAcceptGroup();
void PlayerDeclineGroup();
void PlayerLeaveGroup();
void PlayerAcceptGuild();
void PlayerDeclineGuild();
void QuestGiverSendQueryQuest(uint64_t questGiver, uint32_t quest);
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
