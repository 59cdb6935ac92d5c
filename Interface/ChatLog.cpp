// The chat log: while it is on, every chat line goes to Logs\KELChatLog.txt with
// the type's prefix as the chat windows show it. Off at every start.
#include "ChatWindows.h"

#include "ConsoleOutput.h"
#include "CurrentLocale.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "GameUIFormat.h"
#include "GameUIPlayer.h"
#include "ObjectMgrClient.h"
#include "SLog.h"
#include "SStr.h"

namespace {

const char kChatLogPath[] = "Logs\\KELChatLog.txt";

int32_t s_chatLogEnabled;
HSLOG s_chatLog;

// The global string naming a type's log prefix, or null for a type without one.
const char* LogToken(uint32_t type) {
  switch (type) {
    case 0:
    case 10: return "CHAT_SAY_GET";
    case 1: return "CHAT_PARTY_GET";
    case 2: return "CHAT_GUILD_GET";
    case 3: return "CHAT_OFFICER_GET";
    case 4:
    case 11: return "CHAT_YELL_GET";
    case 5: return "CHAT_WHISPER_GET";
    case 6: return "CHAT_WHISPER_INFORM_GET";
    case 7: return "CHAT_EMOTE_GET";
    case 8: return "CHAT_TEXT_EMOTE_GET";
    case 9: return "CHAT_SYSTEM_GET";
    default: return nullptr;
  }
}

}  // namespace

bool ChatLogEnabled() { return s_chatLogEnabled != 0; }

void ChatLogClose() {
  if (s_chatLog) SLogClose(s_chatLog);
  s_chatLog = 0;
}

void ChatLogSet(int32_t on) {
  s_chatLogEnabled = on;
  ChatLogClose();
  if (!s_chatLogEnabled) {
    ConsoleWrite("Chat logging disabled", DEFAULT_COLOR);
    return;
  }
  OsCreateDirectory("Logs", false);
  // Opened at once: a log opened at its first line could not report that it failed.
  if (SLogCreate(kChatLogPath, SLOG_FLAG_OPENNOW, &s_chatLog) && s_chatLog) {
    ConsoleWrite("Chat logging enabled", DEFAULT_COLOR);
    return;
  }
  s_chatLog = 0;
  s_chatLogEnabled = 0;
  ConsoleWrite("Error creating chat log..logging disabled", DEFAULT_COLOR);
}

void ChatLogWriteLine(const char* text, uint32_t type, const char* sender, uint32_t language) {
  if (!s_chatLogEnabled || !s_chatLog) return;
  char format[32] = "";
  const char* token = LogToken(type);
  const char* global = token ? FrameScript_GetText(token, -1, 0) : nullptr;
  if (global) SStrCopy(format, global, sizeof(format));
  // The prefix is an interface text: it formats the sender only when it asks for
  // exactly one string.
  char prefix[112];
  if (type == CHAT_SYSTEM)
    SStrCopy(prefix, format, sizeof(prefix));
  else
    GameUIFormat(prefix, sizeof(prefix), format, "S", sender ? sender : "");
  bool player = ClntObjMgrGetActivePlayerIfPresent();
  uint32_t own = GameUIPlayerDefaultLanguage();
  if (language && player && language != own) {
    if (const LanguagesRec* rec = g_languagesDB.GetRecord(int32_t(language))) {
      const char* name = rec->m_col1[g_currentLocale >= 0 && g_currentLocale < 8 ? g_currentLocale : 0];
      char tag[112];
      SStrPrintf(tag, sizeof(tag), "[%s] ", name ? name : "");
      SStrAppend(prefix, tag, sizeof(prefix));
    }
  }
  char line[352];
  SStrPrintf(line, sizeof(line), "%s%s", prefix, text ? text : "");
  SLogWrite(s_chatLog, "%s", line);
}
