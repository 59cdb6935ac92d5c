// The channel script functions: joining, leaving and listing channels and the
// owner's and moderators' commands. A channel argument may be the channel's
// number; a number without a joined channel sends nothing.
#include "ChatChannels.h"
#include "ChatChannelsInternal.h"

#include "ChatFrame.h"
#include "ChatWindows.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "SStr.h"

namespace {

// Holds a resolved channel name or a password, terminator included; ResolvedChannel assumes this
// size for its output buffer, so callers must declare theirs with it.
const uint32_t kNameSize = 256;
const uint32_t kListLineMax = 255;
// Room for "[5 digits. name] ": 1 + 5 + 2 + 127 + 2 characters and the terminator make 138, where
// 127 is the longest name a slot can hold.
const uint32_t kListEntrySize = 138;
const int32_t kChatWindows = 10;

// Copies the channel argument resolved; false when a number names no joined channel.
bool ResolvedChannel(lua_State* L, int index, char* out) {
  // Text that is not a number passes through unchanged, so a command can name a channel that has
  // no slot here.
  const char* channel = ChatResolveChannelArg(FrameScriptApi_ToString(L, index));
  if (!channel) return false;
  SStrCopy(out, channel, kNameSize);
  return true;
}

// The name serves the usage message and the opcode goes to the server; the script-visible name is
// given separately in kFunctions.
struct COMMAND {
  const char* name;
  uint32_t opcode;
};

// The commands on a channel and a player, then those on a channel alone.
const COMMAND kTwoArgCommands[] = {
    {"SetChannelOwner", CMSG_CHANNEL_SET_OWNER},
    {"ChannelModerator", CMSG_CHANNEL_MODERATOR},
    {"ChannelUnmoderator", CMSG_CHANNEL_UNMODERATOR},
    {"ChannelMute", CMSG_CHANNEL_MUTE},
    {"ChannelUnmute", CMSG_CHANNEL_UNMUTE},
    {"ChannelInvite", CMSG_CHANNEL_INVITE},
    {"ChannelKick", CMSG_CHANNEL_KICK},
    {"ChannelBan", CMSG_CHANNEL_BAN},
    {"ChannelUnban", CMSG_CHANNEL_UNBAN},
};
// kFunctions picks entries of both tables by position, so inserting or reordering here means
// renumbering there: Script_OneArgCommand<2> must stay ChannelToggleAnnouncements.
const COMMAND kOneArgCommands[] = {
    {"ListChannelByName", CMSG_CHANNEL_LIST},
    {"DisplayChannelOwner", CMSG_CHANNEL_OWNER},
    {"ChannelToggleAnnouncements", CMSG_CHANNEL_ANNOUNCEMENTS},
    {"ChannelModerate", CMSG_CHANNEL_MODERATE},
};

// The index is a template argument so that every command becomes a plain function of its own,
// which the registration table can point to, while the body is written once.
template <uint32_t kIndex>
int Script_TwoArgCommand(lua_State* L) {
  const COMMAND& c = kTwoArgCommands[kIndex];
  if (!FrameScriptApi_IsString(L, 1) || !FrameScriptApi_IsString(L, 2))
    FrameScriptApi_Error(L, "Usage: %s(\"channel\", \"name\")", c.name);
  char channel[kNameSize];
  if (ResolvedChannel(L, 1, channel)) ChatChannelSend(c.opcode, channel, FrameScriptApi_ToString(L, 2));
  return 0;
}

template <uint32_t kIndex>
int Script_OneArgCommand(lua_State* L) {
  const COMMAND& c = kOneArgCommands[kIndex];
  if (!FrameScriptApi_IsString(L, 1)) FrameScriptApi_Error(L, "Usage: %s(\"channel\")", c.name);
  char channel[kNameSize];
  // The null second argument leaves the player name out of the message altogether; an empty string
  // would still be written as a field.
  if (ResolvedChannel(L, 1, channel)) ChatChannelSend(c.opcode, channel, nullptr);
  return 0;
}

int Script_SetChannelPassword(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1) || !FrameScriptApi_IsString(L, 2))
    FrameScriptApi_Error(L, "Usage: SetChannelPassword(\"name\", \"password\")");
  char channel[kNameSize];
  if (ResolvedChannel(L, 1, channel)) ChatChannelSend(CMSG_CHANNEL_PASSWORD, channel, FrameScriptApi_ToString(L, 2));
  return 0;
}

// Takes a short name of the ChatChannels table or a custom name, with an optional password and
// window number. Unlike the other commands it does not resolve a channel number. It returns the
// zone channel id, 0 for a custom channel, or nothing when a zone channel is asked for while the
// zone is unknown.
int Script_JoinChannelByName(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1)) FrameScriptApi_Error(L, "Usage: JoinChannelByName(\"name\")");
  char name[kNameSize];
  char password[kNameSize] = "";
  SStrCopy(name, FrameScriptApi_ToString(L, 1), sizeof(name));
  if (FrameScriptApi_IsString(L, 2)) SStrCopy(password, FrameScriptApi_ToString(L, 2), sizeof(password));
  int32_t zoneChannelId = 0;
  const char* shortName = nullptr;
  if (const ChatChannelsRec* row = ChatChannelRowByShortName(name)) {
    const char* zone = ChatZoneName();
    if (!zone) return 0;
    // The short name is kept because the next call overwrites name with the zone's full name:
    // windows are given the short one, the slot and the server the full one.
    shortName = ChatLocalized(row->m_col12);
    ChatChannelZoneName(row, zone, name, sizeof(name));
    zoneChannelId = row->m_ID;
    // A zone channel is joined without a password, even if the script passed one.
    password[0] = 0;
  }
  if (FrameScriptApi_IsNumber(L, 3)) {
    int32_t window = FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 3));
    // A number outside 1 to 10 only skips the window step; the join below still goes out.
    if (window >= 1 && window <= kChatWindows) {
      ChatWindowAddChannel(ChatWindowGet(uint32_t(window)), shortName ? shortName : name, zoneChannelId);
      ChatChannelsAskSave();
    }
  }
  // The slot must exist before the server answers, since ChatChannelOnJoined ignores names without
  // one. For a name already in the list this adds nothing, but the join is still sent.
  ChatChannelAdd(name, zoneChannelId);
  ChatChannelSend(CMSG_JOIN_CHANNEL, name, password);
  FrameScriptApi_PushNumber(L, zoneChannelId);
  return 1;
}

// Asks the server to leave and stops the channel from coming back, but does not free the slot;
// ChatChannelRemove does that.
int Script_LeaveChannelByName(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1)) FrameScriptApi_Error(L, "Usage: LeaveChannelByName(\"name\")");
  char name[kNameSize];
  if (!ResolvedChannel(L, 1, name)) return 0;
  const char* shortName = nullptr;
  if (const ChatChannelsRec* row = ChatChannelRowByShortName(name)) {
    const char* zone = ChatZoneName();
    if (!zone) return 0;
    shortName = ChatLocalized(row->m_col12);
    ChatChannelZoneName(row, zone, name, sizeof(name));
  }
  ChatWindowsRemoveChannel(shortName ? shortName : name);
  ChatChannelSend(CMSG_LEAVE_CHANNEL, name, nullptr);
  const ChatChannel* slot = ChatChannelFind(name);
  // Clearing the bit keeps ChatFrameUpdateZoneChannels from adding the channel again: id 3 clears
  // bit 2. The range check keeps the shift within the 32 bits of the mask.
  if (slot && slot->zoneChannelId >= 1 && slot->zoneChannelId <= 32)
    ChatChannelsSetZoneMask(ChatChannelsGetZoneMask() & ~(1u << (slot->zoneChannelId - 1)));
  // Only marks the save as wanted; it is written when a later removal or join reaches SaveIfAsked.
  ChatChannelsAskSave();
  return 0;
}

bool Joined(const ChatChannel* c) { return c->number && c->state == CHATCHANNEL_JOINED; }

int Script_ListChannels(lua_State*) {
  char line[kListLineMax + 1] = "";
  for (uint32_t i = 0; i < ChatChannelCount(); ++i) {
    const ChatChannel* c = ChatChannelAt(i);
    if (!Joined(c)) continue;
    char entry[kListEntrySize];
    SStrPrintf(entry, sizeof(entry), "[%d. %s] ", c->number, c->name);
    // The line is sent before an entry would push it past 255 characters, so no entry is split:
    // 200 + 55 still fits, 200 + 56 starts a new line.
    if (SStrLen(line) + SStrLen(entry) > kListLineMax) {
      AddChatMessage(line, kChatChannelList, nullptr, 0, nullptr, nullptr, nullptr);
      line[0] = 0;
    }
    SStrAppend(line, entry, sizeof(line));
  }
  // Sends what is left after the loop; with no joined channel this is an empty line.
  AddChatMessage(line, kChatChannelList, nullptr, 0, nullptr, nullptr, nullptr);
  return 0;
}

int Script_GetChannelList(lua_State* L) {
  int results = 0;
  for (uint32_t i = 0; i < ChatChannelCount(); ++i) {
    const ChatChannel* c = ChatChannelAt(i);
    // A pair is pushed whole or not at all, so the results stay aligned as number, name, number,
    // name.
    if (!Joined(c) || !FrameScriptApi_CheckStack(L, 2)) continue;
    const char* name = c->name;
    // Zone channels are reported by their short name rather than the slot's full zone name, which
    // is used only if the table has no such row.
    if (c->zoneChannelId) {
      if (const ChatChannelsRec* row = g_chatChannelsDB.GetRecord(c->zoneChannelId)) name = ChatLocalized(row->m_col12);
    }
    FrameScriptApi_PushNumber(L, c->number);
    FrameScriptApi_PushString(L, name);
    results += 2;
  }
  return results;
}

int Script_GetChannelName(lua_State* L) {
  // The number test comes first because Lua also accepts a number as a string. A joined number
  // returns itself and the name, any other number 0 and nil.
  if (FrameScriptApi_IsNumber(L, 1)) {
    int32_t number = FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 1));
    const char* name = ChatChannelGetJoinedName(number);
    FrameScriptApi_PushNumber(L, name ? number : 0);
    FrameScriptApi_PushStringOrNil(L, name);
    return 2;
  }
  if (!FrameScriptApi_IsString(L, 1)) FrameScriptApi_Error(L, "Usage: GetChannelName([channelIndex] or [channelName])");
  const char* given = FrameScriptApi_ToString(L, 1);
  int32_t number = ChatChannelGetJoinedNumber(given);
  FrameScriptApi_PushNumber(L, number);
  // For a name the second result is nil when the channel is joined, and the given text when it is
  // not.
  if (number)
    FrameScriptApi_PushNil(L);
  else
    FrameScriptApi_PushString(L, given);
  return 2;
}

int Script_EnumerateServerChannels(lua_State* L) {
  const AreaTableRec* area = g_areaTableDB.GetRecord(ChatZoneAreaId());
  // Without a known area nothing is listed, not even the channels that need no area flag.
  if (!area) return 0;
  int results = 0;
  for (int32_t i = 0; i < g_chatChannelsDB.GetNumRecords(); ++i) {
    const ChatChannelsRec* row = g_chatChannelsDB.GetRecordByIndex(i);
    if (!ChatChannelAllowed(row, area) || !FrameScriptApi_CheckStack(L, 1)) continue;
    const char* shortName = ChatLocalized(row->m_col12);
    // ChatLocalized never returns null, so reading the first character is valid; a row with an
    // empty short name falls back to its m_col3 text.
    FrameScriptApi_PushString(L, *shortName ? shortName : ChatLocalized(row->m_col3));
    ++results;
  }
  return results;
}

// The registration order of the chat module.
const FrameScript_Method kFunctions[] = {
    {"JoinChannelByName", Script_JoinChannelByName}, {"LeaveChannelByName", Script_LeaveChannelByName},
    {"ListChannelByName", Script_OneArgCommand<0>},  {"ListChannels", Script_ListChannels},
    {"GetChannelList", Script_GetChannelList},       {"SetChannelPassword", Script_SetChannelPassword},
    {"SetChannelOwner", Script_TwoArgCommand<0>},    {"DisplayChannelOwner", Script_OneArgCommand<1>},
    {"GetChannelName", Script_GetChannelName},       {"ChannelModerator", Script_TwoArgCommand<1>},
    {"ChannelUnmoderator", Script_TwoArgCommand<2>}, {"ChannelMute", Script_TwoArgCommand<3>},
    {"ChannelUnmute", Script_TwoArgCommand<4>},      {"ChannelInvite", Script_TwoArgCommand<5>},
    {"ChannelKick", Script_TwoArgCommand<6>},        {"ChannelBan", Script_TwoArgCommand<7>},
    {"ChannelUnban", Script_TwoArgCommand<8>},       {"ChannelToggleAnnouncements", Script_OneArgCommand<2>},
    {"ChannelModerate", Script_OneArgCommand<3>},    {"EnumerateServerChannels", Script_EnumerateServerChannels},
};

}  // namespace

const FrameScript_Method* ChatChannelsScriptFunctions(uint32_t* count) {
  *count = uint32_t(sizeof(kFunctions) / sizeof(kFunctions[0]));
  // The table is static, so the caller may keep the pointer and must not free it.
  return kFunctions;
}
