// Chat types and incoming chat. Every line for the chat windows passes
// AddChatMessage, which garbles a language the player does not know well,
// masks filtered words and fires CHAT_MSG_<type> with nine arguments; the
// scripts decide where it shows. The server's chat messages are held back until
// the sender's name is known and the world is entered.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "Net/NetClient.h"

class CDataStore;
struct ChatChannel;

#define NUM_SLASH_CMDS 79u
#define CHAT_TEXT_SIZE 256u

enum CHATTYPE : uint32_t {
  CHAT_SAY = 0,
  CHAT_PARTY = 1,
  CHAT_YELL = 4,
  CHAT_WHISPER = 5,
  CHAT_EMOTE = 7,
  CHAT_TEXT_EMOTE = 8,
  CHAT_SYSTEM = 9,
  CHAT_MONSTER_SAY = 10,
  CHAT_MONSTER_YELL = 11,
  CHAT_MONSTER_EMOTE = 12,
  CHAT_CHANNEL = 13,
  CHAT_SKILL = 22,
  CHAT_LOOT = 23,
  CHAT_MONSTER_WHISPER = 26,
};

struct ChatColorInfo {
  char name[64];
  uint8_t r;
  uint8_t g;
  uint8_t b;
};

// The default colours by type; the current ones are a copy made at initialisation.
const ChatColorInfo& ChatTypeTableRow(uint32_t type);
const ChatColorInfo& ChatTypeColor(uint32_t type);
// The current colour row of a type to change, or null for a type of 79 or more.
ChatColorInfo* ChatTypeColorRow(uint32_t type);
void ChatTypeColorsReset();

// One chat line (type below 79; a larger type is a caller's error and shows
// nothing). Null strings are empty.
void AddChatMessage(const char* text, uint32_t type, const char* sender, uint32_t language, const char* channelName,
                    const char* extraText, const char* tag);
// arg7-9 are the channel slot's zone channel id, number and name (0, 0, "" without one).
void ChatFrameSignalChatEvent(const char* text, uint32_t type, const char* sender, uint32_t language,
                              const char* channelLabel, const char* extraText, const char* tag,
                              const ChatChannel* channel = nullptr);
// The text as a listener with the skill hears the language, into out (outSize).
void ChatGarbleText(uint32_t language, int32_t skill, const char* text, char* out, uint32_t outSize, bool keepTags);
void ChatFrameLanguageListChanged();

void ChatFrameInitialize();
void ChatFrameEnterWorld();
void ChatFrameLeaveWorld();
void ChatFrameShutdown();
void ChatFrameRegisterScriptFunctions();
void ChatFrameUnregisterScriptFunctions();
// The name of the chat function at index in the registration order, null past the end.
const char* ChatFrameScriptFunctionName(uint32_t index);

// SMSG_MESSAGECHAT. A message of an unknown type or not read exactly is dropped.
int32_t ChatMessageHandler(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
// SMSG_TEXT_EMOTE: sender GUID, EmotesText id, target name.
int32_t ChatOnTextEmote(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg);
// Shows a text emote as TEXT_EMOTE; nothing without the player, the sender's name
// or the emote's texts. target is never null (empty for none).
void DisplayTextEmote(uint64_t sender, uint32_t emote, const char* target);
// The name cache's answer for a GUID whose chat is waiting.
void ChatFrameNameArrived(uint64_t guid);
// Held or waiting lines and text emotes (for tests).
uint32_t ChatFramePendingCount();
