/*
 * Turns server chat into script events for the chat windows. ChatMessageHandler reads a message,
 * drops ignored senders and either shows the line through AddChatMessage or puts it in
 * s_pendingChats; ChatFrameNameArrived and ChatFrameEnterWorld later walk that queue in arrival
 * order. AddChatMessage garbles, masks, logs and signals, in that order. ChatFrameInitialize
 * builds the word lists that garbling needs, and ChatFrameShutdown frees them together with the
 * queue. The chat script functions are registered here too, looked up by name in the tables of the
 * outgoing, channel and window units.
 */
#include "ChatFrame.h"
#include "ChatFrameInternal.h"
#include "ChatWindows.h"

#include <cctype>
#include <cstring>

#include "BTPLArray.h"
#include "Base/CDataStore.h"
#include "ChatChannels.h"
#include "ChatOutgoing.h"
#include "ConsoleOutput.h"
#include "ConsoleVar.h"
#include "CurrentLocale.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "FriendList/FriendList.h"
#include "GameUIPlayer.h"
#include "GameUIServices.h"
#include "NameFilter.h"
#include "ObjectClasses.h"
#include "ObjectMgrClient.h"
#include "SErr.h"
#include "SMem.h"
#include "SStr.h"
#include "SUni.h"
#include "ScriptEvents.h"
#include "Tutorials.h"

namespace {

// The words of one language that have one length, in table order.
struct WORDLIST {
  uint32_t language;
  uint32_t length;
  // The pointers are borrowed from the rows of g_languageWordsDB, so the table must stay loaded
  // while the lists exist.
  TSGrowableArray<const char*> words;
};

// A line that cannot be shown yet. It owns text, which Queue duplicates and Discard frees; channel
// and tag are cut copies inside the struct. A line with held 0 moves on when its name arrives, one
// with held 1 when the world is entered.
struct PENDINGCHAT {
  uint32_t type;
  uint64_t guid;
  char* text;
  uint32_t language;
  int32_t held;  // 1: complete, waiting for the world; 0: waiting for a name
  char channel[128];
  char tag[5];
};

const uint32_t kMaxWordBytes = 256;
// The longest word length looked for in the lists; a longer heard word is replaced from the lists
// of 18 bytes and below.
const uint32_t kMaxListLength = 18;
const char kMaskCycle[] = "!@#$%^&*";

TSGrowableArray<WORDLIST*> s_wordLists;
TSGrowableArray<PENDINGCHAT*> s_pendingChats;
// Starts at 1, so nothing queued or received before the first ChatFrameEnterWorld is shown early.
int32_t s_holdChat = 1;
int32_t s_chatProfanityFilter = 1;
// The next position in kMaskCycle. It carries over from match to match and from line to line:
// after a 10-byte match that began at '!', the next match begins at '#'.
uint32_t s_maskCharIndex = 0;

WORDLIST* FindWordList(uint32_t language, uint32_t length) {
  for (uint32_t i = 0; i < s_wordLists.Count(); ++i) {
    if (s_wordLists[i]->language == language && s_wordLists[i]->length == length) return s_wordLists[i];
  }
  return nullptr;
}

// Groups the words by language and byte length, because ChatGarbleText picks a replacement by the
// size of the heard word. Rows without a word are left out, and a list is made only when its first
// word is added, so no list is ever empty.
void BuildWordLists() {
  for (int32_t i = 0; i < g_languageWordsDB.GetNumRecords(); ++i) {
    const LanguageWordsRec* row = g_languageWordsDB.GetRecordByIndex(i);
    if (!row->m_col2 || !*row->m_col2) continue;
    uint32_t length = SStrLen(row->m_col2);
    WORDLIST* list = FindWordList(uint32_t(row->m_col1), length);
    if (!list) {
      list = new WORDLIST;
      list->language = uint32_t(row->m_col1);
      list->length = length;
      *s_wordLists.New() = list;
    }
    *list->words.New() = row->m_col2;
  }
}

void FreeWordLists() {
  for (uint32_t i = 0; i < s_wordLists.Count(); ++i) delete s_wordLists[i];
  s_wordLists.SetCount(0);
}

// Decides where words begin and end for garbling. Digits, spaces and punctuation are not word
// characters, so in "abc123" only "abc" can be replaced. Everything above 0xFF counts as a letter
// except 0xFFFFFFFF, which ends a word.
bool IsWordChar(uint32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xDD) || (c >= 0xE0 && c <= 0xFF) ||
         (c > 0xFF && c != 0xFFFFFFFFu);
}

// The replacement's bytes, each upper-cased where the heard word's byte at the
// same place is an upper-case letter; as long as the shorter of the two.
void AppendWithCase(char* out, const char* heard, const char* replacement, uint32_t maxlen) {
  BRASK_ASSERT(maxlen);
  uint32_t used = SStrLen(out);
  for (uint32_t i = 0; replacement[i] && heard[i] && used + 1 < maxlen; ++i, ++used) {
    unsigned char c = static_cast<unsigned char>(replacement[i]);
    // Case comes from the heard word alone: "Hello" with the replacement "kek" gives "Kek", and
    // "HELLO" gives "KEK". Capitals in the table's own word are lost.
    out[used] = char(isupper(static_cast<unsigned char>(heard[i])) ? toupper(c) : tolower(c));
  }
  out[used] = 0;
}

// Appends at the terminator, so out must already be a terminated string. What does not fit is cut,
// a full buffer is left alone, and the result stays terminated.
void AppendBytes(char* out, uint32_t outSize, const char* from, uint32_t count) {
  uint32_t used = SStrLen(out);
  uint32_t n = count < outSize - 1 - used ? count : outSize - 1 - used;
  if (used + 1 >= outSize) return;
  for (uint32_t i = 0; i < n; ++i) out[used + i] = from[i];
  out[used + n] = 0;
}

// Each of the name filter's profanity expressions in list order over the whole
// buffer. An empty match masks
// nothing and the scan steps one byte on, so it always ends.
void MaskText(char* buffer) {
  if (!s_chatProfanityFilter) return;
  uint32_t count = NameFilterExpressionCount();
  uint32_t length = SStrLen(buffer);
  for (uint32_t e = 0; e < count; ++e) {
    uint32_t from = 0;
    uint32_t start = 0;
    uint32_t end = 0;
    while (from <= length && NameFilterFind(e, buffer, from, &start, &end)) {
      // Guards the buffer and the loop: a match that lies before the scan position, runs backwards
      // or passes the end of the text stops this expression instead of being written.
      if (start < from || end < start || end > length) break;
      // Masks byte by byte, so the text keeps its length and the length measured at the top holds
      // for every later expression. Those expressions search the text as already masked.
      for (uint32_t i = start; i < end; ++i) {
        buffer[i] = kMaskCycle[s_maskCharIndex];
        s_maskCharIndex = (s_maskCharIndex + 1) % 8;
      }
      from = end > start ? end : start + 1;
    }
  }
}

const char* LanguageName(uint32_t language) {
  const LanguagesRec* rec = language ? g_languagesDB.GetRecord(int32_t(language)) : nullptr;
  if (!rec) return "";
  // A locale index outside 0 to 7 falls back to the first column, which keeps the read inside the
  // eight strings.
  const char* name = rec->m_col1[g_currentLocale >= 0 && g_currentLocale < 8 ? g_currentLocale : 0];
  return name ? name : "";
}

void Discard(uint32_t index);

void Queue(uint32_t type, uint64_t guid, const char* text, uint32_t language, int32_t held, const char* channel,
           const char* tag) {
  // The oldest line makes room before the new one is added, so the queue never grows beyond
  // CHAT_MOST_PENDING lines.
  if (s_pendingChats.Count() >= CHAT_MOST_PENDING) {
    ConsoleWriteFormat("Too many chat lines held back: the oldest dropped");
    Discard(0);
  }
  PENDINGCHAT* p = new PENDINGCHAT{};
  p->type = type;
  p->guid = guid;
  p->text = SStrDup(text, __FILE__, __LINE__);
  p->language = language;
  p->held = held;
  SStrCopy(p->channel, channel ? channel : "", sizeof(p->channel));
  SStrCopy(p->tag, tag ? tag : "", sizeof(p->tag));
  *s_pendingChats.New() = p;
}

void Discard(uint32_t index) {
  PENDINGCHAT* p = s_pendingChats[index];
  SMemFree(p->text, __FILE__, __LINE__, 0);
  delete p;
  // Closing the gap by shifting keeps the arrival order. The next line now sits at the same index,
  // so a loop that discards must not advance.
  for (uint32_t i = index + 1; i < s_pendingChats.Count(); ++i) s_pendingChats[i - 1] = s_pendingChats[i];
  s_pendingChats.SetCount(s_pendingChats.Count() - 1);
}

bool IsCreatureType(uint32_t type) {
  return type == CHAT_MONSTER_SAY || type == CHAT_MONSTER_YELL || type == CHAT_MONSTER_EMOTE ||
         type == CHAT_MONSTER_WHISPER;
}

}  // namespace

bool ChatFrameIsHolding() { return s_holdChat != 0; }

const char* ChatFrameNameOf(uint64_t guid) {
  return guid && GameUIWorld().nameOf ? GameUIWorld().nameOf(guid) : nullptr;
}

// Bytes beyond size are still consumed, only not stored, so the fields after a long string are
// read from the right place. A 600-byte text read into 512 bytes keeps its first 511 and leaves
// the message just past the terminator.
void ChatFrameReadCutString(CDataStore* msg, char* out, uint32_t size) {
  uint32_t n = 0;
  for (;;) {
    uint8_t c = 0;
    // Taken before the read, since a missing terminator must end the loop even if the byte read
    // happens not to be zero.
    bool last = msg->m_read >= msg->m_size;
    msg->Get8(c);  // at the end this marks the over-read
    if (last || !c) break;
    if (n + 1 < size) out[n++] = char(c);
  }
  out[n] = 0;
}

void ChatFramePlayAnimation(uint64_t guid, uint32_t type, const char* text) {
  const uint32_t kUnitFieldFlags = 38;
  const uint32_t kNoChatAnimation = 0x20000000;
  // The unit's talk animations: 0 talk, 1 question, 2 exclamation, 3 shout, 4 laugh.
  const uint32_t kTalk = 0, kQuestion = 1, kExclamation = 2, kShout = 3, kLaugh = 4;
  if (type != CHAT_SAY && type != CHAT_PARTY && type != CHAT_YELL) return;
  CGObject_C* object = GameUIObject(guid);
  if (!object || !object->IsA(TYPEMASK_UNIT)) return;
  CGUnit_C* unit = static_cast<CGUnit_C*>(object);
  if (GameUIUnitField(guid, kUnitFieldFlags) & kNoChatAnimation) return;
  // Laugh words are compared with the whole text, ignoring case, and come before the other rules,
  // so a yelled laugh word laughs rather than shouts. With LAUGH_WORD1 and LAUGH_WORD3 defined but
  // not LAUGH_WORD2, only the first is tried.
  for (uint32_t i = 1;; ++i) {
    char key[32];
    SStrPrintf(key, sizeof(key), "LAUGH_WORD%u", i);
    // The words end at the first number the interface does not define.
    const char* word = FrameScript_FindText(key);
    if (!word || !*word) break;
    if (!SStrCmpI(word, text)) return unit->PlayTalkAnim(kLaugh);
  }
  if (type == CHAT_YELL) return unit->PlayTalkAnim(kShout);
  // A PARTY line animates only for a laugh word; the punctuation rule below is for SAY alone.
  if (type != CHAT_SAY) return;
  uint32_t length = SStrLen(text);
  char last = length ? text[length - 1] : 0;
  unit->PlayTalkAnim(last == '?' ? kQuestion : last == '!' ? kExclamation : kTalk);
}

void AddChatMessage(const char* text, uint32_t type, const char* sender, uint32_t language, const char* channelName,
                    const char* extraText, const char* tag) {
  if (type >= NUM_SLASH_CMDS) return;
  // Emotes and system lines carry no language: clearing it here skips the garbling and leaves the
  // language name empty in the event.
  if (type == CHAT_EMOTE || type == CHAT_SYSTEM || type == CHAT_MONSTER_EMOTE) language = 0;
  if (type == CHAT_EMOTE && (!text || !*text)) text = FrameScript_GetText("CHAT_EMOTE_UNKNOWN", -1, 0);
  char buffer[CHAT_TEXT_SIZE];
  // The active player is looked up only for a line that may need garbling.
  if (language && sender && ClntObjMgrGetActivePlayerIfPresent()) {
    // Skill starts at 0, so if the lookup leaves it untouched, no word is understood.
    int32_t skill = 0;
    GameUIPlayerKnowsLanguage(language, &skill);
    ChatGarbleText(language, skill, text ? text : "", buffer, sizeof(buffer), false);
  } else {
    SStrCopy(buffer, text ? text : "", sizeof(buffer));
  }
  // A known channel is labelled with its number.
  char label[138];
  const ChatChannel* slot = ChatChannelFind(channelName);
  if (slot)
    SStrPrintf(label, sizeof(label), "%d. %s", slot->number, channelName);
  else
    SStrCopy(label, channelName ? channelName : "", sizeof(label));
  // Masking follows garbling, so the filter sees the words the player would read, and both the log
  // and the event get the masked text.
  MaskText(buffer);
  // ---- Chat windows, settings and the chat log
  if (ChatLogEnabled()) ChatLogWriteLine(buffer, type, sender, language);
  ChatFrameSignalChatEvent(buffer, type, sender, language, label, extraText, tag, slot);
}

void ChatFrameSignalChatEvent(const char* text, uint32_t type, const char* sender, uint32_t language,
                              const char* channelLabel, const char* extraText, const char* tag,
                              const ChatChannel* channel) {
  if (type >= NUM_SLASH_CMDS) return;
  uint32_t id = ScriptEventChatId(type);
  // Types without a script event end here, after AddChatMessage has already logged them.
  if (!id) return;
  if (type == CHAT_WHISPER) TriggerTutorial(16);
  // The event format takes strings with %s, so null arguments are turned into empty ones first.
  auto s = [](const char* t) { return t ? t : ""; };
  FrameScript_SignalEventArgs(id, "%s%s%s%s%s%s%d%d%s", s(text), s(sender), LanguageName(language), s(channelLabel),
                              s(extraText), s(tag), channel ? channel->zoneChannelId : 0, channel ? channel->number : 0,
                              channel ? channel->name : "");
}

// Walks the text word by word and copies everything between words unchanged. With no language, no
// active player or a skill of 300 or more the whole text is copied. Otherwise each word is either
// understood and kept or swapped for a word of the language. With keepTags, anything from '<' to
// the next '>' is copied untouched, or to the end of the text if none follows.
void ChatGarbleText(uint32_t language, int32_t skill, const char* text, char* out, uint32_t outSize, bool keepTags) {
  BRASK_ASSERT(text && out);
  if (!outSize) return;
  bool player = ClntObjMgrGetActivePlayerIfPresent();
  if (!language || !player || skill >= 300) {
    SStrCopy(out, text, outSize);
    return;
  }
  // AppendBytes and AppendWithCase find their place by the length of out, so it has to start as an
  // empty string.
  out[0] = 0;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
  while (*p) {
    uint32_t bytes = 0;
    uint32_t c = SUniDecodeUTF8Char(p, &bytes);
    // A decode that reports no bytes still advances by one, otherwise the loop would never end on
    // it.
    if (!bytes) bytes = 1;
    if (keepTags && *p == '<') {
      const uint8_t* close = p;
      while (*close && *close != '>') ++close;
      if (*close) ++close;
      AppendBytes(out, outSize, reinterpret_cast<const char*>(p), uint32_t(close - p));
      p = close;
      continue;
    }
    if (!IsWordChar(c)) {
      AppendBytes(out, outSize, reinterpret_cast<const char*>(p), bytes);
      p += bytes;
      continue;
    }
    const uint8_t* start = p;
    while (*p) {
      uint32_t n = 0;
      uint32_t d = SUniDecodeUTF8Char(p, &n);
      if (!IsWordChar(d)) break;
      p += n ? n : 1;
    }
    char word[kMaxWordBytes + 1];
    uint32_t length = uint32_t(p - start);
    // Only the first 256 bytes are hashed and used for the case pattern; an understood word is
    // still copied at its full length.
    uint32_t n = length < kMaxWordBytes ? length : kMaxWordBytes;
    memcpy(word, start, n);
    word[n] = 0;
    uint32_t hash = SStrHash(word, 0, 0);
    // The hash depends only on the word, so the same spelling gets the same outcome every time. A
    // word whose hash gives 120 modulo 300 is understood from skill 121 on, and raising the skill
    // never hides a word that was readable before.
    if (int32_t(hash % 300) < skill) {
      AppendBytes(out, outSize, reinterpret_cast<const char*>(start), length);
      continue;
    }
    WORDLIST* list = nullptr;
    // Takes the longest list that is no longer than the heard word. If a language has lists for 3
    // and 6 bytes, a 5-byte word uses the 3-byte one, so the replacement never outgrows the
    // original. A language without a fitting list leaves the word as it is.
    for (uint32_t m = n < kMaxListLength ? n : kMaxListLength; m >= 1 && !list; --m) list = FindWordList(language, m);
    if (!list) {
      AppendBytes(out, outSize, reinterpret_cast<const char*>(start), length);
      continue;
    }
    BRASK_ASSERT(list->words.Count());
    // The same hash picks the entry, so a repeated word is also replaced by the same word each
    // time.
    AppendWithCase(out, word, list->words[hash % list->words.Count()], outSize);
  }
}

void ChatFrameLanguageListChanged() { FrameScript_SignalEvent(EVENT_LANGUAGE_LIST_CHANGED); }

void ChatFrameInitialize() {
  BuildWordLists();
  // The filter is on by default and goes off only when the variable exists with the value 0.
  s_chatProfanityFilter = 1;
  if (const CVar* var = CVar_Lookup("profanityFilter")) {
    if (var->m_intValue == 0) s_chatProfanityFilter = 0;
  }
  ChatTypeColorsReset();
  // ---- Chat windows, settings and the chat log
  ChatWindowsInitialize();
  ChatChannelsInitialize();
  // The handlers are set last, so no message is handled before the word lists, colours, windows
  // and channels have been initialised.
  GameUISetMessageHandler(SMSG_MESSAGECHAT, ChatMessageHandler, nullptr);
  GameUISetMessageHandler(SMSG_TEXT_EMOTE, ChatOnTextEmote, nullptr);
}

void ChatFrameEnterWorld() {
  s_holdChat = 0;
  for (uint32_t i = 0; i < s_pendingChats.Count();) {
    PENDINGCHAT* p = s_pendingChats[i];
    if (!p->held) {
      ++i;
      continue;
    }
    // The line is no longer waiting for the world. If its sender has no cached name, it stays
    // queued with held 0 and ChatFrameNameArrived finishes it; a line with GUID 0 needs no name
    // and is shown.
    p->held = 0;
    const char* name = ChatFrameNameOf(p->guid);
    if (p->guid && !name) {
      ++i;
      continue;
    }
    ChatFramePlayAnimation(p->guid, p->type, p->text);
    AddChatMessage(p->text, p->type, name, p->language, p->channel, nullptr, p->tag);
    Discard(i);
  }
  ChatTextEmoteEnterWorld();
  ChatChannelsEnterWorld();
}

// Queued lines are kept. New ones join them until the next ChatFrameEnterWorld.
void ChatFrameLeaveWorld() { s_holdChat = 1; }

void ChatFrameShutdown() {
  FreeWordLists();
  while (s_pendingChats.Count()) Discard(s_pendingChats.Count() - 1);
  ChatTextEmoteShutdown();
  // ---- Chat windows, settings and the chat log
  ChatWindowsShutdown();
  ChatChannelsShutdown();
  GameUIClearMessageHandler(SMSG_MESSAGECHAT);
  GameUIClearMessageHandler(SMSG_TEXT_EMOTE);
}

namespace {

// The chat module's functions in their registration order; the outgoing chat, the
// channels and the windows each keep their own table of them.
const char* const kChatFunctionOrder[] = {
    "SendChatMessage",
    "GetNumLaguages",
    "GetLanguageByIndex",
    "GetDefaultLanguage",
    "DoEmote",
    "ChatFrameLog",
    "JoinChannelByName",
    "LeaveChannelByName",
    "ListChannelByName",
    "ListChannels",
    "GetChannelList",
    "SetChannelPassword",
    "SetChannelOwner",
    "DisplayChannelOwner",
    "GetChannelName",
    "ChannelModerator",
    "ChannelUnmoderator",
    "ChannelMute",
    "ChannelUnmute",
    "ChannelInvite",
    "ChannelKick",
    "ChannelBan",
    "ChannelUnban",
    "ChannelToggleAnnouncements",
    "ChannelModerate",
    "ChangeChatColor",
    "GetChatTypeIndex",
    "GetChatWindowInfo",
    "GetChatWindowMessages",
    "GetChatWindowChannels",
    "AddChatWindowMessages",
    "RemoveChatWindowMessages",
    "AddChatWindowChannel",
    "RemoveChatWindowChannel",
    "SetChatWindowName",
    "SetChatWindowSize",
    "SetChatWindowColor",
    "SetChatWindowAlpha",
    "SetChatWindowLocked",
    "SetChatWindowDocked",
    "SetChatWindowShown",
    "EnumerateServerChannels",
};

// Returns the first table's match, or null when no table has the name; registration then skips
// that name without a message.
FrameScript_Function FindChatFunction(const char* name) {
  const FrameScript_Method* (*const tables[])(uint32_t*) = {ChatOutgoingScriptFunctions, ChatChannelsScriptFunctions,
                                                            ChatWindowsScriptFunctions};
  for (auto table : tables) {
    uint32_t count = 0;
    const FrameScript_Method* rows = table(&count);
    for (uint32_t i = 0; i < count; ++i)
      if (!SStrCmp(rows[i].name, name)) return rows[i].method;
  }
  return nullptr;
}

}  // namespace

void ChatFrameRegisterScriptFunctions() {
  for (const char* name : kChatFunctionOrder)
    if (FrameScript_Function function = FindChatFunction(name)) FrameScript_RegisterFunction(name, function);
}

void ChatFrameUnregisterScriptFunctions() {
  for (const char* name : kChatFunctionOrder) FrameScript_UnregisterFunction(name);
}

const char* ChatFrameScriptFunctionName(uint32_t index) {
  return index < sizeof(kChatFunctionOrder) / sizeof(kChatFunctionOrder[0]) ? kChatFunctionOrder[index] : nullptr;
}

// Returns 1 on every path. The type decides which strings are present: creature types carry the
// speaker's name before the GUID, CHANNEL carries the channel name there.
int32_t ChatMessageHandler(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg) {
  uint8_t type = 0;
  uint32_t language = 0;
  uint64_t guid = 0;
  char creature[48] = "";
  char channel[128] = "";
  char text[512] = "";
  uint8_t tagByte = 0;
  msg->Get8(type).Get32(language);
  if (IsCreatureType(type)) ChatFrameReadCutString(msg, creature, sizeof(creature));
  if (type == CHAT_CHANNEL) ChatFrameReadCutString(msg, channel, sizeof(channel));
  msg->Get64(guid);
  ChatFrameReadCutString(msg, text, sizeof(text));
  msg->Get8(tagByte);
  // Checked only after all fields are read, because a message that is too short or too long shows
  // itself only then.
  if (!msg->IsRead() || type >= NUM_SLASH_CMDS) {
    ConsoleWriteFormat("Bad SMSG_MESSAGECHAT (type %u): dropped", type);
    msg->Reset();
    return 1;
  }
  bool ignored = FriendListIsIgnored(guid);
  if (IsCreatureType(type)) {
    if (ignored) return 1;
    if (s_holdChat)
      Queue(type, guid, text, language, 1, "", "");
    else
      AddChatMessage(text, type, creature, language, "", nullptr, "");
    return 1;
  }
  if (ignored) {
    // An ignored whisper is answered with CMSG_CHAT_IGNORED and the sender's GUID; other ignored
    // lines vanish without a reply.
    if (type == CHAT_WHISPER) {
      CDataStore reply;
      reply.Put32(uint32_t(CMSG_CHAT_IGNORED)).Put64(guid);
      reply.Finalize();
      GameUISend(&reply);
    }
    return 1;
  }
  const char* tag = tagByte == 1 ? "AFK" : tagByte == 2 ? "DND" : tagByte == 3 ? "GM" : "";
  const char* sender = ChatFrameNameOf(guid);
  // GUID 0 never waits for a name; such a line goes on with a null sender.
  if (guid && !sender) {
    Queue(type, guid, text, language, 0, channel, tag);
    return 1;
  }
  ChatFramePlayAnimation(guid, type, text);
  if (s_holdChat)
    Queue(type, guid, text, language, 1, channel, tag);
  else
    AddChatMessage(text, type, sender, language, channel, nullptr, tag);
  return 1;
}

void ChatFrameNameArrived(uint64_t guid) {
  for (uint32_t i = 0; i < s_pendingChats.Count();) {
    PENDINGCHAT* p = s_pendingChats[i];
    if (p->held || p->guid != guid) {
      ++i;
      continue;
    }
    const char* name = ChatFrameNameOf(guid);
    if (!name) {
      // The server knows no such name: the line is discarded.
      Discard(i);
      continue;
    }
    // The name is known but the world is not entered yet, so the line changes from waiting for a
    // name to waiting for the world.
    if (s_holdChat) {
      p->held = 1;
      ++i;
      continue;
    }
    ChatFramePlayAnimation(p->guid, p->type, p->text);
    AddChatMessage(p->text, p->type, name, p->language, p->channel, nullptr, p->tag);
    Discard(i);
  }
  // Text emotes and channel notices wait in queues of their own and need the same answer, even
  // when no chat line matched.
  ChatTextEmoteNameArrived(guid);
  ChatChannelsNameArrived(guid);
}

uint32_t ChatFramePendingCount() {
  return s_pendingChats.Count() + ChatTextEmotePendingCount() + ChatChannelsPendingCount();
}
