// Outgoing chat: what the player types (SendChatMessage), text emotes by name
// (DoEmote), the away and busy announcements and the languages the player speaks.
#include "ChatOutgoing.h"

#include "Base/CDataStore.h"
#include "ChatChannels.h"
#include "ChatChannelsInternal.h"
#include "ChatFrame.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptApi.h"
#include "FrameScriptEvents.h"
#include "GameErrors.h"
#include "GameUIHubFuncs.h"
#include "GameUIPlayer.h"
#include "GameUIServices.h"
#include "ObjectMgrClient.h"
#include "SStr.h"
#include "Tutorials.h"

namespace {

const uint32_t kPlayerLevel = 4;   // the player block of the update fields
const uint32_t kPlayerBytes2 = 7;  // byte 0: 0x02 away, 0x04 busy
const uint32_t kPlayerBytes3 = 8;  // byte 1: drunkenness
const uint32_t kAwayBit = 0x02;
const uint32_t kBusyBit = 0x04;
const uint32_t kErrNotInGroup = 64;
const uint32_t kErrChatWhileDead = 230;
const uint32_t kTutorialChat = 22;
const uint32_t kPlayerTypeMask = 0x10;

// Maps the type names scripts may pass to SendChatMessage; the names are matched without regard to
// case.
struct SENDTYPE {
  const char* name;
  uint32_t type;
};
const SENDTYPE kSendTypes[] = {
    {"SAY", CHAT_SAY},   {"PARTY", CHAT_PARTY},     {"GUILD", kChatGuild}, {"OFFICER", kChatOfficer},
    {"YELL", CHAT_YELL}, {"WHISPER", CHAT_WHISPER}, {"EMOTE", CHAT_EMOTE}, {"CHANNEL", CHAT_CHANNEL},
    {"AFK", kChatAfk},   {"DND", kChatDnd},
};

uint32_t PlayerWord(uint64_t player, uint32_t word) { return GameUIObjectLevelWord(player, kPlayerLevel, word); }

// Only whether the language is known matters here; the skill the lookup reports is dropped.
bool Knows(uint32_t language) {
  int32_t skill = 0;
  return GameUIPlayerKnowsLanguage(language, &skill);
}

const char* Text(const char* key) {
  const char* text = FrameScript_GetText(key, -1, 0);
  return text ? text : "";
}

// The away or busy toggle: the announcement shown at once, and an empty text
// replaced by the default message when the player was not marked.
void Announce(uint64_t player, uint32_t bit, const char* defaultKey, const char* markedKey, const char* clearedKey,
              char* text, uint32_t size) {
  // Reads the current mark but does not change it. Unmarked with an empty text sends the default
  // message and announces the mark; marked with an empty text stays empty and announces the
  // clearing; any typed text announces the mark. An empty default text counts as a clearing as
  // well.
  bool marked = (PlayerWord(player, kPlayerBytes2) & bit) != 0;
  const char* announcement = markedKey;
  if (marked) {
    if (!*text) announcement = clearedKey;
  } else if (!*text) {
    SStrCopy(text, Text(defaultKey), size);
    if (!*text) announcement = clearedKey;
  }
  AddChatMessage(Text(announcement), CHAT_SYSTEM, nullptr, 0, nullptr, nullptr, nullptr);
}

// A dead player or ghost can still whisper and use party, guild, officer and channel chat; SAY,
// YELL, EMOTE, AFK and DND are refused.
bool MayChatWhileDead(uint32_t type) {
  return type == CHAT_WHISPER || type == CHAT_PARTY || type == kChatGuild || type == kChatOfficer ||
         type == CHAT_CHANNEL;
}

void Send(uint32_t type, uint32_t language, const char* target, const char* text) {
  CDataStore msg;
  msg.Put32(uint32_t(CMSG_MESSAGECHAT)).Put32(type).Put32(language);
  // The target string is present only for these two types. For CHANNEL it holds the channel's
  // name, not the number the script passed.
  if (type == CHAT_WHISPER || type == CHAT_CHANNEL) msg.PutString(target);
  msg.PutString(text);
  msg.Finalize();
  GameUISend(&msg);
}

int Script_SendChatMessage(lua_State* L) {
  uint64_t player = ClntObjMgrGetActivePlayerIfPresent();
  if (!player) return 0;
  if (!FrameScriptApi_IsString(L, 1))
    FrameScriptApi_Error(L, "Usage: SendChatMessage(text [,type] [,language] [,targetPlayer])");
  char text[CHAT_TEXT_SIZE];
  SStrCopy(text, FrameScriptApi_ToString(L, 1), sizeof(text));
  uint32_t type = CHAT_SAY;
  if (FrameScriptApi_IsString(L, 2)) {
    const char* name = FrameScriptApi_ToString(L, 2);
    const SENDTYPE* found = nullptr;
    for (const SENDTYPE& t : kSendTypes) {
      if (!SStrCmpI(t.name, name)) found = &t;
    }
    // The code after each FrameScriptApi_Error relies on that call not returning: found would be
    // null on the next line.
    if (!found) FrameScriptApi_Error(L, "Unknown chat type");
    type = found->type;
  }
  // An empty AFK or DND text is meaningful, as it toggles the mark, so only the other types stop
  // here.
  if (!*text && type != kChatAfk && type != kChatDnd) return 0;
  const GAMEUIWORLDHOOKS& w = GameUIWorld();
  uint32_t language = GameUIPlayerDefaultLanguage();
  if (FrameScriptApi_IsString(L, 3)) {
    const char* name = FrameScriptApi_ToString(L, 3);
    const LanguagesRec* found = nullptr;
    for (int32_t i = 0; i < g_languagesDB.GetNumRecords() && !found; ++i) {
      // Languages are matched by their name in the current locale, and the first match wins.
      // Without a third argument the player's default language is used.
      const LanguagesRec* row = g_languagesDB.GetRecordByIndex(i);
      if (!SStrCmpI(ChatLocalized(row->m_col1), name)) found = row;
    }
    if (!found) FrameScriptApi_Error(L, "Unknown language");
    language = uint32_t(found->m_ID);
  }
  char target[CHATCHANNEL_NAME_SIZE * 2] = "";
  if (FrameScriptApi_IsString(L, 4)) SStrCopy(target, FrameScriptApi_ToString(L, 4), sizeof(target));
  if (type == CHAT_WHISPER && !*target) FrameScriptApi_Error(L, "Whisper message missing target player!");
  if (type == CHAT_PARTY && !(w.partyMemberGuid && w.partyMemberGuid(0))) {
    DisplayGameError(kErrNotInGroup);
    return 0;
  }
  if (type == CHAT_CHANNEL) {
    if (!*target) FrameScriptApi_Error(L, "Channel send missing channel number");
    // The script passes a slot number as text: "2" is replaced by the name of the channel joined
    // as number 2.
    const char* channel = ChatChannelGetJoinedName(SStrToInt(target));
    if (!channel) FrameScriptApi_Error(L, "Channel not found");
    SStrCopy(target, channel, sizeof(target));
  }
  if (type == kChatAfk)
    Announce(player, kAwayBit, "DEFAULT_AFK_MESSAGE", "MARKED_AFK", "CLEARED_AFK", text, sizeof(text));
  if (type == kChatDnd)
    Announce(player, kBusyBit, "DEFAULT_DND_MESSAGE", "MARKED_DND", "CLEARED_DND", text, sizeof(text));
  if (GameUIUnitIsDeadOrGhost(player) && !MayChatWhileDead(type)) {
    DisplayGameError(kErrChatWhileDead);
    return 0;
  }
  TutorialFlagAndSend(kTutorialChat);
  char expanded[CHAT_TEXT_SIZE];
  // A token left as it stands is sent as typed.
  if (w.chatExpandTokens)
    w.chatExpandTokens(text, expanded, sizeof(expanded));
  else
    SStrCopy(expanded, text, sizeof(expanded));
  char slurred[CHAT_TEXT_SIZE];
  char* out = expanded;
  // The second byte of the word is the drunkenness: 0x3200 gives 50 and a slur strength of 0.5.
  // Values above 100 count as 100.
  uint32_t drunk = (PlayerWord(player, kPlayerBytes3) >> 8) & 0xFF;
  if (drunk && w.slurDrunkText) {
    w.slurDrunkText(expanded, slurred, sizeof(slurred), float(drunk < 100 ? drunk : 100) * 0.01f);
    out = slurred;
  }
  // Checked last, on the text that is really sent, since expanding and slurring may have changed
  // it. The check can also shorten that text.
  if (!ChatCheckEscapeCodes(out)) FrameScriptApi_Error(L, "Invalid escape code in chat message");
  Send(type, language, target, out);
  return 0;
}

int Script_DoEmote(lua_State* L) {
  if (!FrameScriptApi_IsString(L, 1)) FrameScriptApi_Error(L, "Usage: DoEmote(\"emote\"[, \"target\"])");
  const char* emote = FrameScriptApi_ToString(L, 1);
  const EmotesTextRec* row = nullptr;
  // Searches from the last row to the first, so the later of two rows with the same name is used.
  // An unknown emote does nothing.
  for (int32_t i = g_emotesTextDB.GetNumRecords() - 1; i >= 0 && !row; --i) {
    const EmotesTextRec* r = g_emotesTextDB.GetRecordByIndex(i);
    if (r->m_col1 && !SStrCmpI(r->m_col1, emote)) row = r;
  }
  if (!row) return 0;
  const GAMEUIWORLDHOOKS& w = GameUIWorld();
  uint64_t target = w.targetGuid ? w.targetGuid() : 0;
  // A non-empty name replaces the current target even when the lookup finds nobody; an empty one
  // keeps the target.
  if (FrameScriptApi_IsString(L, 2) && *FrameScriptApi_ToString(L, 2)) {
    const GAMEUIHUBFUNCS& hub = GameUIHubFuncs();
    target = hub.findObjectByName ? hub.findObjectByName(FrameScriptApi_ToString(L, 2), kPlayerTypeMask) : 0;
  }
  if (ClntObjMgrGetActivePlayerIfPresent() && w.playerSendTextEmote) w.playerSendTextEmote(uint32_t(row->m_ID), target);
  return 0;
}

int Script_GetNumLaguages(lua_State* L) {
  if (!ClntObjMgrGetActivePlayerIfPresent()) return 0;
  int32_t count = 0;
  for (int32_t i = 0; i < g_languagesDB.GetNumRecords(); ++i) {
    if (Knows(uint32_t(g_languagesDB.GetRecordByIndex(i)->m_ID))) ++count;
  }
  FrameScriptApi_PushNumber(L, count);
  return 1;
}

int Script_GetLanguageByIndex(lua_State* L) {
  if (!FrameScriptApi_IsNumber(L, 1)) FrameScriptApi_Error(L, "Usage: GetLanguageByIndex(index)");
  if (!ClntObjMgrGetActivePlayerIfPresent()) return 0;
  int32_t index = FrameScriptApi_SaturateInt(FrameScriptApi_ToNumber(L, 1));
  int32_t count = 0;
  for (int32_t i = 0; i < g_languagesDB.GetNumRecords(); ++i) {
    const LanguagesRec* row = g_languagesDB.GetRecordByIndex(i);
    // Only known languages raise the count, because the left test is evaluated first. If the
    // player knows the first and third rows, index 2 returns the third. Index 0 or one above
    // GetNumLaguages returns nothing.
    if (!Knows(uint32_t(row->m_ID)) || ++count != index) continue;
    FrameScriptApi_PushString(L, ChatLocalized(row->m_col1));
    return 1;
  }
  return 0;
}

int Script_GetDefaultLanguage(lua_State* L) {
  if (!ClntObjMgrGetActivePlayerIfPresent()) return 0;
  const LanguagesRec* row = g_languagesDB.GetRecord(int32_t(GameUIPlayerDefaultLanguage()));
  if (!row) return 0;
  FrameScriptApi_PushString(L, ChatLocalized(row->m_col1));
  return 1;
}

// The registration order of the chat module.
const FrameScript_Method kFunctions[] = {
    {"SendChatMessage", Script_SendChatMessage},
    {"GetNumLaguages", Script_GetNumLaguages},
    {"GetLanguageByIndex", Script_GetLanguageByIndex},
    {"GetDefaultLanguage", Script_GetDefaultLanguage},
    {"DoEmote", Script_DoEmote},
};

}  // namespace

// Accepts "||" as a literal bar and "|c" closed by "|r"; any other bar, including a lone "|r" or
// one at the end of the text, makes the text invalid. May change text: "hi |cff" becomes "hi " and
// is accepted.
bool ChatCheckEscapeCodes(char* text) {
  for (char* p = text; *p; ++p) {
    if (*p != '|') continue;
    if (p[1] == '|') {
      ++p;
      continue;
    }
    if (p[1] != 'c') return false;
    // What stands between "|c" and "|r" is skipped without a check, so a colour with odd digits or
    // another bar inside still passes.
    char* close = p + 2;
    while (*close && !(close[0] == '|' && close[1] == 'r')) ++close;
    if (!*close) {
      *p = 0;  // an unclosed colour is cut off
      return true;
    }
    // Leaves p on the 'r', and the loop's step then moves past it.
    p = close + 1;
  }
  return true;
}

// The table is static and not to be freed. FindChatFunction searches it by name, so a function
// added to it is registered only if kChatFunctionOrder lists its name too.
const FrameScript_Method* ChatOutgoingScriptFunctions(uint32_t* count) {
  *count = uint32_t(sizeof(kFunctions) / sizeof(kFunctions[0]));
  return kFunctions;
}
