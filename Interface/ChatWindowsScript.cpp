// The chat windows' script functions. Windows are 1..10; another index does
// nothing and answers nothing. Every change is saved at once.
#include "ChatWindows.h"

#include "ChatChannels.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "FrameXMLValues.h"
#include "SStr.h"

namespace {

// GetChatTypeIndex answers 80 + i for channel colour i, so CHANNEL1 is 80 and CHANNEL10 is 89.
// Chat types answer t + 1, so the two ranges stay apart only while NUM_SLASH_CMDS is below 80.
const uint32_t kChannelColorIndex = 80;

// The window a number argument names, or null (out of range or not a number).
ChatWindow* WindowArgument(lua_State* L, const char* usage) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScript_RaiseError("%s", usage);
  int32_t index = FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 1));
  // The signed test comes before the cast: 0 or -1 must not turn into an unsigned window number.
  // The upper end is left to ChatWindowGet, which answers null above 10.
  return index >= 1 ? ChatWindowGet(uint32_t(index)) : nullptr;
}

// A fraction as a colour byte: times 255, truncated, the low 8 bits kept.
uint8_t ColorByte(lua_State* L, int index) {
  // Out of range fractions wrap instead of being clamped: 1.0 gives 255, 0.5 gives 127 (from
  // 127.5), and 2.0 gives 510, whose low byte is 254.
  return uint8_t(FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, index) * 255.0) & 0xFF);
}

// The way back from ColorByte, less what truncation took: 0.5 is stored as 127 and read back as
// 127 / 255, about 0.498.
void PushFraction(lua_State* L, uint8_t value) { FrameScriptApi_PushNumber(L, value / 255.0); }

// A number is stored truncated, a string read as a boolean word; anything else is 0.
int32_t FlagArgument(lua_State* L, int index, bool strings) {
  // The value's own type decides, not whether it could be converted: the text "1" goes to the
  // boolean word reader when strings is set and gives 0 otherwise. A script's true or nil also
  // ends as 0.
  FRAMESCRIPTTYPE type = FrameScriptApi_Type(L, index);
  if (type == FRAMESCRIPT_TYPE_NUMBER) return FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, index));
  if (strings && type == FRAMESCRIPT_TYPE_STRING)
    return FrameXML_StringToBool(FrameScriptApi_ToString(L, index)) ? 1 : 0;
  return 0;
}

// Whether there is a zone name for the zone channels to be named after.
bool HaveZone() { return ChatZoneName() != nullptr; }

// Results in order: name, size, r, g, b, a, shown, locked, docked. The returned 9 has to match the
// pushes, so both arms of the docked test push exactly one value.
int Script_GetChatWindowInfo(lua_State* L) {
  const ChatWindow* w = WindowArgument(L, "Usage: GetChatWindowInfo(index)");
  if (!w) return 0;
  FrameScriptApi_PushString(L, w->name);
  FrameScriptApi_PushNumber(L, w->size);
  PushFraction(L, w->r);
  PushFraction(L, w->g);
  PushFraction(L, w->b);
  PushFraction(L, w->a);
  FrameScriptApi_PushFlag(L, w->shown);
  FrameScriptApi_PushFlag(L, w->locked);
  // Docked goes out as the stored number rather than a flag, so 2 is read back as 2; 0 becomes
  // nil, which a script can test as false.
  if (w->docked)
    FrameScriptApi_PushNumber(L, w->docked);
  else
    FrameScriptApi_PushNil(L);
  return 9;
}

int Script_GetChatWindowMessages(lua_State* L) {
  const ChatWindow* w = WindowArgument(L, "Usage: GetChatWindowMessages(index)");
  if (!w) return 0;
  int results = 0;
  for (uint32_t g = 0; g < NUM_MESSAGE_GROUPS; ++g) {
    // Up to 64 names may be pushed, more than the 20 free stack slots Lua guarantees a C function,
    // so room is asked for before each one. A group without room is skipped and not counted, which
    // keeps the result count equal to the pushes.
    if (!w->messageGroups[g] || !FrameScriptApi_CheckStack(L, 1)) continue;
    FrameScriptApi_PushString(L, ChatMessageGroupName(g));
    ++results;
  }
  return results;
}

// Answers name and id alternately, two results per channel. The two arrays run in parallel: entry
// i of channelIds belongs to entry i of channels, and emptied entries are passed over.
int Script_GetChatWindowChannels(lua_State* L) {
  const ChatWindow* w = WindowArgument(L, "Usage: GetChatWindowChannels(index)");
  if (!w) return 0;
  int results = 0;
  for (uint32_t i = 0; i < w->channels.Count(); ++i) {
    // Room for two is asked at once, so a name is never pushed without its id.
    if (!w->channels[i] || !FrameScriptApi_CheckStack(L, 2)) continue;
    FrameScriptApi_PushString(L, w->channels[i]);
    FrameScriptApi_PushNumber(L, w->channelIds[i]);
    results += 2;
  }
  return results;
}

// Shared by the add and remove functions, which differ in the value stored. An unknown group name
// changes nothing and is not saved.
void SetGroup(lua_State* L, const char* usage, uint8_t on) {
  ChatWindow* w = WindowArgument(L, usage);
  // Checked before the null window, so a call with a wrong second argument raises the usage error
  // even when the index is out of range.
  if (!FrameScriptApi_IsString(L, 2)) FrameScript_RaiseError("%s", usage);
  if (!w) return;
  int32_t group = ChatMessageGroupIndex(FrameScriptApi_ToString(L, 2));
  // ChatMessageGroupIndex answers -1 for an unknown name, which must not reach the array below.
  if (group < 0) return;
  w->messageGroups[group] = on;
  SaveChatSettings();
}

int Script_AddChatWindowMessages(lua_State* L) {
  SetGroup(L, "Usage: AddChatWindowMessages(index, \"messageGroup\")", 1);
  return 0;
}

int Script_RemoveChatWindowMessages(lua_State* L) {
  SetGroup(L, "Usage: RemoveChatWindowMessages(index, \"messageGroup\")", 0);
  return 0;
}

// Answers the zone channel id, or 0 for a custom channel. The id comes back even when the window
// already lists the name, since ChatWindowAddChannel then does nothing.
int Script_AddChatWindowChannel(lua_State* L) {
  const char* usage = "Usage: AddChatWindowChannel(index, \"channel\")";
  ChatWindow* w = WindowArgument(L, usage);
  if (!FrameScriptApi_IsString(L, 2)) FrameScript_RaiseError("%s", usage);
  if (!w) return 0;
  const char* name = FrameScriptApi_ToString(L, 2);
  int32_t id = 0;
  const char* shortName = nullptr;
  // On a hit the caller's text gives way to the table's short name, so the window stores that
  // spelling. Without a zone name nothing is added and the script gets no result at all.
  if (ChatZoneChannelByShortName(name, &id, &shortName)) {
    if (!HaveZone()) return 0;
    name = shortName;
  }
  FrameScriptApi_PushNumber(L, id);
  ChatWindowAddChannel(w, name, id);
  SaveChatSettings();
  return 1;
}

// A channel number names the joined channel of that number; null when none is.
const char* ResolveChannel(const char* text) {
  // Text counts as a number only when printing the number gives the same text again: "2" looks up
  // joined channel 2, while "02", "2x" and "0" are kept as names.
  int32_t n = SStrToInt(text);
  char digits[16];
  SStrPrintf(digits, sizeof(digits), "%d", n);
  if (n == 0 || SStrCmp(digits, text)) return text;
  return ChatChannelGetJoinedName(n);
}

int Script_RemoveChatWindowChannel(lua_State* L) {
  const char* usage = "Usage: RemoveChatWindowChannel(index, \"channel\")";
  ChatWindow* w = WindowArgument(L, usage);
  if (!FrameScriptApi_IsString(L, 2)) FrameScript_RaiseError("%s", usage);
  if (!w) return 0;
  // Numbers become names first, so the zone channel lookup below handles both ways of naming a
  // channel. A number with no joined channel ends the call before anything is changed or saved.
  const char* name = ResolveChannel(FrameScriptApi_ToString(L, 2));
  if (!name) return 0;
  int32_t id = 0;
  const char* shortName = nullptr;
  if (ChatZoneChannelByShortName(name, &id, &shortName)) {
    if (!HaveZone()) return 0;
    name = shortName;
  }
  ChatWindowRemoveChannel(w, name);
  SaveChatSettings();
  return 0;
}

int Script_SetChatWindowName(lua_State* L) {
  ChatWindow* w = WindowArgument(L, "Usage: SetChatWindowName(index, \"name\")");
  if (!w) return 0;
  // A missing or non-text name clears the stored one. The copy is bounded by the 32 bytes of the
  // field, terminator included.
  SStrCopy(w->name, FrameScriptApi_IsString(L, 2) ? FrameScriptApi_ToString(L, 2) : "", sizeof(w->name));
  SaveChatSettings();
  return 0;
}

int Script_SetChatWindowSize(lua_State* L) {
  const char* usage = "Usage: SetChatWindowSize(index, size)";
  ChatWindow* w = WindowArgument(L, usage);
  if (!FrameScriptApi_IsNumber(L, 2)) FrameScript_RaiseError("%s", usage);
  int32_t size = FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 2));
  // Tested after truncation, so 0.5 becomes 0 and is ignored like a negative size, while 12.9 is
  // stored as 12.
  if (!w || size <= 0) return 0;
  w->size = size;
  SaveChatSettings();
  return 0;
}

int Script_SetChatWindowColor(lua_State* L) {
  const char* usage = "Usage: SetChatWindowColor(index, r, g, b)";
  ChatWindow* w = WindowArgument(L, usage);
  // All three components are checked before the first is stored, so a bad call leaves the colour
  // whole. Alpha is not touched here; SetChatWindowAlpha sets it.
  for (int i = 2; i <= 4; ++i) {
    if (!FrameScriptApi_IsNumber(L, i)) FrameScript_RaiseError("%s", usage);
  }
  if (!w) return 0;
  w->r = ColorByte(L, 2);
  w->g = ColorByte(L, 3);
  w->b = ColorByte(L, 4);
  SaveChatSettings();
  return 0;
}

int Script_SetChatWindowAlpha(lua_State* L) {
  const char* usage = "Usage: SetChatWindowAlpha(index, alpha)";
  ChatWindow* w = WindowArgument(L, usage);
  if (!FrameScriptApi_IsNumber(L, 2)) FrameScript_RaiseError("%s", usage);
  if (!w) return 0;
  w->a = ColorByte(L, 2);
  SaveChatSettings();
  return 0;
}

// The member pointer picks which of the window's int32_t fields to set, so the three setters share
// one path of lookup, conversion and save.
int SetFlag(lua_State* L, const char* usage, int32_t ChatWindow::*field, bool strings) {
  ChatWindow* w = WindowArgument(L, usage);
  if (!w) return 0;
  w->*field = FlagArgument(L, 2, strings);
  SaveChatSettings();
  return 0;
}

int Script_SetChatWindowLocked(lua_State* L) {
  return SetFlag(L, "Usage: SetChatWindowLocked(index, locked)", &ChatWindow::locked, true);
}

// Numbers only: text stores 0, which GetChatWindowInfo then answers as nil.
int Script_SetChatWindowDocked(lua_State* L) {
  return SetFlag(L, "Usage: SetChatWindowDocked(index, docked)", &ChatWindow::docked, false);
}

int Script_SetChatWindowShown(lua_State* L) {
  return SetFlag(L, "Usage: SetChatWindowShown(index, shown)", &ChatWindow::shown, true);
}

// Searches the chat type rows and then the channel rows, without regard to case. An unknown name
// fires no event and saves nothing.
int Script_ChangeChatColor(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1) || !FrameScriptApi_IsNumber(L, 2) || !FrameScriptApi_IsNumber(L, 3) ||
      !FrameScriptApi_IsNumber(L, 4))
    FrameScript_RaiseError("Usage: ChangeChatColor(chatType, r, g, b)");
  const char* name = FrameScriptApi_ToString(L, 1);
  uint8_t r = ColorByte(L, 2);
  uint8_t g = ColorByte(L, 3);
  uint8_t b = ColorByte(L, 4);
  ChatColorInfo* matched = nullptr;
  // No break on a match: rows that share a name all take the new colour. They end up with the same
  // r, g and b, so it does not matter which one is signalled.
  for (uint32_t t = 0; t < NUM_SLASH_CMDS; ++t) {
    ChatColorInfo* row = ChatTypeColorRow(t);
    if (SStrCmpI(row->name, name)) continue;
    row->r = r, row->g = g, row->b = b;
    matched = row;
  }
  // Ends when ChatChannelColor answers null past the last index.
  for (uint32_t i = 0; ChatColorInfo* row = ChatChannelColor(i); ++i) {
    if (SStrCmpI(row->name, name)) continue;
    row->r = r, row->g = g, row->b = b;
    matched = row;
  }
  if (!matched) return 0;
  ChatWindowsSignalColor(name, *matched);
  SaveChatSettings();
  return 0;
}

// Chat types are searched before channels and the first match wins: row 0 answers 1, CHANNEL3
// answers 82. Both ranges start above 0, so 0 can mean "not found yet" in the loops and "unknown"
// to the script.
int Script_GetChatTypeIndex(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1)) FrameScript_RaiseError("Usage: GetChatTypeIndex(type)");
  const char* name = FrameScriptApi_ToString(L, 1);
  uint32_t index = 0;
  for (uint32_t t = 0; t < NUM_SLASH_CMDS && !index; ++t) {
    if (!SStrCmpI(ChatTypeColor(t).name, name)) index = t + 1;
  }
  for (uint32_t i = 0; !index && ChatChannelColor(i); ++i) {
    if (!SStrCmpI(ChatChannelColor(i)->name, name)) index = kChannelColorIndex + i;
  }
  FrameScriptApi_PushNumber(L, index);
  return 1;
}

// Without a number this is a plain query. The state is read back after the change, so the script
// learns whether the log is really on.
int Script_ChatFrameLog(lua_State* L) {
  if (FrameScriptApi_Type(L, 1) == FRAMESCRIPT_TYPE_NUMBER)
    ChatLogSet(FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 1)));
  FrameScriptApi_PushFlag(L, ChatLogEnabled() ? 1 : 0);
  return 1;
}

// A new script function needs its entry here; the count below follows from the array's size.
const FrameScript_Method s_functions[] = {
    {"GetChatWindowInfo", Script_GetChatWindowInfo},
    {"GetChatWindowMessages", Script_GetChatWindowMessages},
    {"GetChatWindowChannels", Script_GetChatWindowChannels},
    {"AddChatWindowMessages", Script_AddChatWindowMessages},
    {"RemoveChatWindowMessages", Script_RemoveChatWindowMessages},
    {"AddChatWindowChannel", Script_AddChatWindowChannel},
    {"RemoveChatWindowChannel", Script_RemoveChatWindowChannel},
    {"SetChatWindowName", Script_SetChatWindowName},
    {"SetChatWindowSize", Script_SetChatWindowSize},
    {"SetChatWindowColor", Script_SetChatWindowColor},
    {"SetChatWindowAlpha", Script_SetChatWindowAlpha},
    {"SetChatWindowLocked", Script_SetChatWindowLocked},
    {"SetChatWindowDocked", Script_SetChatWindowDocked},
    {"SetChatWindowShown", Script_SetChatWindowShown},
    {"ChangeChatColor", Script_ChangeChatColor},
    {"GetChatTypeIndex", Script_GetChatTypeIndex},
    {"ChatFrameLog", Script_ChatFrameLog},
};

}  // namespace

// The table has static storage, so the pointer stays valid after the call.
const FrameScript_Method* ChatWindowsScriptFunctions(uint32_t* count) {
  *count = uint32_t(sizeof(s_functions) / sizeof(s_functions[0]));
  return s_functions;
}
