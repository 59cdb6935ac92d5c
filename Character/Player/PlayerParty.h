// The party's messages: invitations and their answers, leader changes, removal and
// disbanding, command results, the member list with the loot rules and each
// member's statistics. The party itself is the hub's party store; the members'
// statistics records are the party frame's (through the panel hooks). Main thread only.
#pragma once

#include <cstdint>

#include "Net/Opcodes.h"

class CDataStore;

// Status flags of a member's statistics.
#define PARTY_STATUS_ONLINE 0x1u
#define PARTY_STATUS_DEAD 0x4u
#define PARTY_STATUS_PVP 0x8u

// A member's statistics as SMSG_PARTY_MEMBER_STATS fills them, in message order
// (48 bytes; the power type widened to 32 bits).
struct PARTYMEMBERSTATS {
  uint32_t health;
  uint32_t maxHealth;
  uint32_t powerType;
  uint32_t power;
  uint32_t maxPower;
  uint32_t level;
  uint32_t mapId;
  uint32_t areaId;
  float position[3];
  uint32_t status;
};
static_assert(sizeof(PARTYMEMBERSTATS) == 48, "the member statistics record is 48 bytes");

// SMSG_GROUP_INVITE (111), _CANCEL (113), _DECLINE (116), _UNINVITE (119),
// _SET_LEADER (121), _DESTROYED (124), _LIST (125), SMSG_PARTY_MEMBER_STATS (126),
// SMSG_PARTY_COMMAND_RESULT (127).
int32_t PlayerOnGroupInvite(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t PlayerOnGroupCancel(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t PlayerOnGroupDecline(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t PlayerOnGroupUninvite(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t PlayerOnGroupSetLeader(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t PlayerOnGroupDestroyed(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t PlayerOnGroupList(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t PlayerOnPartyMemberStats(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t PlayerOnPartyCommandResult(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
