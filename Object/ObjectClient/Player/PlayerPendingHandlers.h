// The player messages whose modules (party, merchant and trainer, loot,
// quest giver, petition, item text and spell log) are not part of the client yet:
// each handler takes its message whole and does nothing, so that the dispatcher
// reports no short read. Main thread only.
#pragma once

#include <cstdint>

#include "Net/Opcodes.h"

class CDataStore;

#define PLAYER_PENDING_HANDLER(name) int32_t name(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
#define PLAYER_PENDING_HANDLERS(X)  \
  X(PlayerOnMerchantMessage)        \
  X(PlayerOnSplitMoney)             \
  X(PlayerOnGroupInvite)            \
  X(PlayerOnGroupCancel)            \
  X(PlayerOnGroupDecline)           \
  X(PlayerOnGroupUninvite)          \
  X(PlayerOnGroupSetLeader)         \
  X(PlayerOnGroupDestroyed)         \
  X(PlayerOnPartyCommandResult)     \
  X(PlayerOnGroupList)              \
  X(PlayerOnPartyMemberStats)       \
  X(PlayerOnQuestGiverMessage)      \
  X(PlayerOnQuestUpdate)            \
  X(PlayerOnQuestConfirmAccept)     \
  X(PlayerOnTrainerMessage)         \
  X(PlayerOnPetitionResult)         \
  X(PlayerOnReadItemResult)         \
  X(PlayerOnSpellLogExecute)        \
  X(PlayerOnSpellLogMiss)           \
  X(PlayerOnSpellDamageShield)      \
  X(PlayerOnSpellNonMeleeDamageLog) \
  X(PlayerOnSpellDispelLog)         \
  X(PlayerOnSpellOrDamageImmune)    \
  X(PlayerOnDebugAuraProc)

PLAYER_PENDING_HANDLERS(PLAYER_PENDING_HANDLER)
