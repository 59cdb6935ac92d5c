// Chat channels: the numbered slots of the channels the player is in (the number
// is what the player types to speak there), the zone channels of the ChatChannels
// table kept joined for the current zone, the channel commands of the scripts and
// the server's channel notices, member listings and zone-under-attack messages.
// A slot is never removed: leaving frees it and the next channel takes the first
// free one, so numbers stay stable while others come and go.
//
// Main thread only; the state lives from ChatChannelsInitialize to
// ChatChannelsShutdown (the chat module's life cycle).
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "Net/NetClient.h"

class CDataStore;

enum CHATCHANNELSTATE : int32_t {
  CHATCHANNEL_JOINED = 0,
  CHATCHANNEL_JOINING = 1,    // also the state of a free slot
  CHATCHANNEL_CHANGING = 2,   // renamed for a new zone, waiting for the server
  CHATCHANNEL_SUSPENDED = 3,  // a zone channel the current area does not allow
};

#define CHATCHANNEL_NAME_SIZE 128u

struct PENDINGUSERLIST {
  uint64_t guid;
  uint8_t flags;  // 0x01 owner, 0x02 moderator, 0x04 voice
};

struct ChatChannel {
  int32_t number;  // index + 1; 0 marks a free slot
  char name[CHATCHANNEL_NAME_SIZE];
  TSGrowableArray<PENDINGUSERLIST> members;  // the listing being collected
  uint8_t flags;                             // of the last listing; 0x02 moderated
  int32_t zoneChannelId;                     // ChatChannels id, 0 for a custom channel
  int32_t state;
};

// Slot operations; names compare without regard to case.
void ChatChannelAdd(const char* name, int32_t zoneChannelId);
void ChatChannelOnJoined(const char* name);
void ChatChannelRemove(const char* name);
void ChatChannelRename(const char* oldName, const char* newName);
void ChatChannelSuspend(const char* name);
// The number of the joined slot with the name, else 0.
int32_t ChatChannelGetJoinedNumber(const char* name);
// The name of the joined slot number (1-based), else null.
const char* ChatChannelGetJoinedName(int32_t number);
// The slot with the name in any state, or null; valid until the next add.
ChatChannel* ChatChannelFind(const char* name);
ChatChannel* ChatChannelFindByZoneId(int32_t id);
// A non-zero decimal number: the joined channel's name of that number (or null);
// any other text: the text itself.
const char* ChatResolveChannelArg(const char* text);
// The slots in order (for the settings writer and tests).
uint32_t ChatChannelCount();
const ChatChannel* ChatChannelAt(uint32_t index);

// The zone-channel mask: bit (id - 1) keeps the zone channel id joined. It is 0
// and stays 0 while the channel list is not running.
uint32_t ChatChannelsGetZoneMask();
void ChatChannelsSetZoneMask(uint32_t mask);
// The chat settings were read: custom channel names to join (copied) and the
// first zone-channel update; nothing while the channel list is not running.
void ChatChannelsSettingsRead(const char* const* savedChannels, uint32_t count);
// The hub's current zone name (null when missing or empty).
const char* ChatZoneName();
// A settings save has been done: a join or leave waiting to save no longer does.
void ChatChannelsSaveDone();
// Brings the channel list in line with the current zone; nothing before the
// settings were read or while the zone name is unknown.
void ChatFrameUpdateZoneChannels();
// The area id seen by the last zone-channel update.
int32_t ChatChannelsZoneArea();

// Prints the slot's member listing once every member's name is known, then
// empties it.
void ChatChannelPrintMembers(ChatChannel* channel);

// Message handlers. A malformed message is dropped with a log line. Return 1.
int32_t ChannelNotifyHandler(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t ChannelListHandler(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
int32_t ZoneUnderAttackHandler(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);

// Life cycle, from the chat module's: the zone channels' bits and the handlers.
void ChatChannelsInitialize();
void ChatChannelsShutdown();
// Waiting notices and listings hear of a name; held notices are shown at world entry.
void ChatChannelsNameArrived(uint64_t guid);
void ChatChannelsEnterWorld();
uint32_t ChatChannelsPendingCount();

struct FrameScript_Method;
// The module's script functions (the chat module registers them in its order).
const FrameScript_Method* ChatChannelsScriptFunctions(uint32_t* count);
