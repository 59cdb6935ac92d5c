// Chat windows, chat colours and the chat log. The scripts draw up to ten chat
// windows; the client keeps what each shows (name, size, colour, flags, message
// groups, channels) and the colours of the chat types and channel numbers, and
// stores them per character as account data slot 4 in a small text format. The
// chat log writes every chat line to Logs\KELChatLog.txt while it is switched on.
//
// The records live from ChatFrameInitialize to ChatFrameShutdown. Main thread only.
#pragma once

#include <cstdint>

#include "BTPLArray.h"
#include "ChatFrame.h"
#include "Os/OsFile.h"

#define NUM_CHAT_WINDOWS 10u
#define NUM_MESSAGE_GROUPS 64u
#define NUM_CHANNEL_COLORS 10u
#define CHAT_WINDOW_NAME_SIZE 32u

struct ChatWindow {
  char name[CHAT_WINDOW_NAME_SIZE];
  uint8_t messageGroups[NUM_MESSAGE_GROUPS];
  TSGrowableArray<char*> channels;      // owned names; null entries are empty
  TSGrowableArray<int32_t> channelIds;  // the zone channel id of each entry, 0 for a custom one
  int32_t size;
  uint8_t b, g, r, a;
  int32_t locked;
  int32_t docked;
  int32_t shown;
};

// Defaults of the windows and channel colours; window 1 lists the zone channels.
void ChatWindowsInitialize();
// Frees the windows' channel names and closes the chat log.
void ChatWindowsShutdown();
struct FrameScript_Method;
// The module's script functions (the chat module registers them in its order).
const FrameScript_Method* ChatWindowsScriptFunctions(uint32_t* count);

// Window 1..10, or null.
ChatWindow* ChatWindowGet(uint32_t window);
// Nothing when an entry has the name (without case); else the first empty entry
// or, when none, a new one after doubling the list.
void ChatWindowAddChannel(ChatWindow* window, const char* name, int32_t zoneChannelId);
// Empties the first entry equal to the name (without case); false when none.
bool ChatWindowRemoveChannel(ChatWindow* window, const char* name);
// The same in each of the ten windows (a channel the player leaves).
void ChatWindowsRemoveChannel(const char* name);
// A message group's index by name (without case), or -1.
int32_t ChatMessageGroupIndex(const char* name);
const char* ChatMessageGroupName(uint32_t group);

// The channel colours CHANNEL1..CHANNEL10 (index 0..9).
ChatColorInfo* ChatChannelColor(uint32_t index);
// Fires UPDATE_CHAT_COLOR for a row (components as fractions).
void ChatWindowsSignalColor(const char* name, const ChatColorInfo& color);
// The ChatChannels row whose localised short name is name (table order), or null;
// its id and short name.
bool ChatZoneChannelByShortName(const char* name, int32_t* id, const char** shortName);

// Account data slot 4: asks for the stored settings; stores them.
void LoadChatSettings();
void SaveChatSettings();
void ReadChatSettings(HOSFILE localFile, HOSFILE cacheFile, void* param);
void WriteChatSettings(HOSFILE localFile, HOSFILE cacheFile, void* param);
// The reader's and writer's text forms (size bytes; a zero byte ends the text).
void ChatSettingsReadText(const char* text, uint32_t size);
void ChatSettingsWriteText(TSGrowableArray<char>* out);
int32_t ChatSettingsVersion();

// The chat log: on or off (ChatFrameLog), and one chat line as AddChatMessage
// hands it over (the text heard and masked).
void ChatLogSet(int32_t on);
bool ChatLogEnabled();
void ChatLogWriteLine(const char* text, uint32_t type, const char* sender, uint32_t language);
void ChatLogClose();
