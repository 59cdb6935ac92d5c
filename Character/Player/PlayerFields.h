// The player's field-change reactions: the active player's own handlers (its
// money, bank, skills, pet, form, far sight, rest state and modifiers), the handlers
// every player object gets (guild, duel team, flags, visible equipment), the mirror
// timers, the item time messages and two swing refusals.
// Main thread only.
#pragma once

#include <cstdint>

#include "Net/Opcodes.h"

class CDataStore;
class CGPlayer_C;

// The active player's handlers, in one order; removed in the same order.
void PlayerRegisterActiveFieldHandlers(CGPlayer_C* player);
void PlayerUnregisterActiveFieldHandlers(CGPlayer_C* player);
// The handlers of every player object (PlayerClientInitialize / PlayerClientShutdown).
void PlayerAddTypeFieldHandlers();
void PlayerRemoveTypeFieldHandlers();

// SMSG_START/PAUSE/STOP_MIRROR_TIMER (471-473); SMSG_ITEM_TIME_UPDATE and
// SMSG_ITEM_ENCHANT_TIME_UPDATE (488, 489).
int32_t PlayerOnMirrorTimer(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t PlayerOnItemTimeUpdate(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
// MIRROR_TIMER_STOP for the exhaustion, breath and feign-death timers.
void PlayerStopMirrorTimers();

// An item's time left as the server sends it, cut to the longest the wrapping tick
// count can hold ahead of now (2^31 - 1 ms): a 30-day time would otherwise wrap
// past now and read as expired.
int32_t PlayerClampItemSeconds(uint32_t seconds);

// The active player's reactions to two swing refusals.
void PlayerOnSwingNotStanding(CGPlayer_C* player);
void PlayerOnSwingCannotAttack(CGPlayer_C* player);
