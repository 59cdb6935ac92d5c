// The chat windows' records, the message groups and the channel colours.
#include "ChatWindows.h"

#include "CurrentLocale.h"
#include "DBClient.h"
#include "FrameScriptEvents.h"
#include "SMem.h"
#include "SStr.h"
#include "ScriptEventIds.h"

namespace {

// Owns the window records and the channel colours, which the settings code reads and changes
// through ChatWindowGet, ChatWindowAddChannel and ChatChannelColor. ChatWindowsInitialize has to
// run first: it sets the defaults and creates the colour rows. In a window, channels and
// channelIds are parallel arrays; one index is one entry, and a null name is a free slot. Message
// groups take their names partly from a list here and partly from the chat type table.
const uint32_t kFirstTypeGroup = 12;
// Group 12 is chat type 27, COMBAT_SELF_HITS, and the rest follow in step: group 20 is type 35.
const uint32_t kFirstGroupType = 27;
const uint32_t kDefaultChannelEntries = 10;

const char* const s_messageGroupNames[kFirstTypeGroup] = {
    "SYSTEM",   "SAY",     "YELL",  "WHISPER", "PARTY",        "GUILD",
    "CREATURE", "CHANNEL", "SKILL", "LOOT",    "COMBAT_ERROR", "COMBAT_MISC_INFO",
};

ChatWindow s_chatWindows[NUM_CHAT_WINDOWS];
TSGrowableArray<ChatColorInfo> s_channelColors;

void FreeChannels(ChatWindow* w) {
  for (uint32_t i = 0; i < w->channels.Count(); ++i) {
    if (w->channels[i]) SMemFree(w->channels[i], __FILE__, __LINE__, 0);
  }
  w->channels.SetCount(0);
  w->channelIds.SetCount(0);
}

void ResetWindow(ChatWindow* w) {
  // Must come before the slots are set to null below, or the old names would leak.
  FreeChannels(w);
  w->name[0] = 0;
  for (uint8_t& group : w->messageGroups) group = 0;
  w->channels.SetCount(kDefaultChannelEntries);
  w->channelIds.SetCount(kDefaultChannelEntries);
  // Every slot needs a value, because a non-null name is taken as an owned string and freed.
  for (uint32_t i = 0; i < kDefaultChannelEntries; ++i) {
    w->channels[i] = nullptr;
    w->channelIds[i] = 0;
  }
  w->size = 0;
  w->b = w->g = w->r = w->a = 0;
  w->locked = 1;
  w->docked = 0;
  w->shown = 0;
}

// Never returns null, so callers need only test the first character.
const char* Localised(const char* const* column) {
  const char* text = column[g_currentLocale >= 0 && g_currentLocale < 8 ? g_currentLocale : 0];
  return text ? text : "";
}

}  // namespace

void ChatWindowsInitialize() {
  for (ChatWindow& w : s_chatWindows) ResetWindow(&w);
  s_chatWindows[0].shown = 1;
  // Groups 0 to 9, SYSTEM to LOOT, go to the first window; the second gets everything from
  // COMBAT_ERROR on.
  for (uint32_t g = 0; g < 10; ++g) s_chatWindows[0].messageGroups[g] = 1;
  s_chatWindows[1].docked = 1;
  s_chatWindows[1].shown = 1;
  for (uint32_t g = 10; g < NUM_MESSAGE_GROUPS; ++g) s_chatWindows[1].messageGroups[g] = 1;
  for (int32_t i = 0; i < g_chatChannelsDB.GetNumRecords(); ++i) {
    const ChatChannelsRec* row = g_chatChannelsDB.GetRecordByIndex(i);
    const char* shortName = Localised(row->m_col12);
    if (*shortName) ChatWindowAddChannel(&s_chatWindows[0], shortName, row->m_ID);
  }
  s_channelColors.SetCount(NUM_CHANNEL_COLORS);
  // Taken from the fixed defaults, so a changed CHANNEL colour has no influence.
  const ChatColorInfo& channel = ChatTypeTableRow(CHAT_CHANNEL);
  for (uint32_t i = 0; i < NUM_CHANNEL_COLORS; ++i) {
    SStrPrintf(s_channelColors[i].name, sizeof(s_channelColors[i].name), "CHANNEL%u", i + 1);
    s_channelColors[i].r = channel.r;
    s_channelColors[i].g = channel.g;
    s_channelColors[i].b = channel.b;
  }
}

void ChatWindowsShutdown() {
  for (ChatWindow& w : s_chatWindows) FreeChannels(&w);
  s_channelColors.SetCount(0);
  ChatLogClose();
}

// Windows are numbered from 1; 0 and numbers past the last give null.
ChatWindow* ChatWindowGet(uint32_t window) {
  return window >= 1 && window <= NUM_CHAT_WINDOWS ? &s_chatWindows[window - 1] : nullptr;
}

void ChatWindowAddChannel(ChatWindow* window, const char* name, int32_t zoneChannelId) {
  if (!window || !name) return;
  uint32_t count = window->channels.Count();
  uint32_t empty = count;
  // Runs through all entries even after a free slot is found, because the same name may stand
  // further back. A name already there keeps its id.
  for (uint32_t i = 0; i < count; ++i) {
    const char* entry = window->channels[i];
    if (entry && !SStrCmpI(entry, name)) return;
    if (!entry && empty == count) empty = i;
  }
  if (empty == count) {
    // Doubles the arrays, 10 to 20, or starts with 1. The first new slot has index count, which
    // empty already holds.
    uint32_t grown = count ? count * 2 : 1;
    window->channels.SetCount(grown);
    window->channelIds.SetCount(grown);
    for (uint32_t i = count; i < grown; ++i) {
      window->channels[i] = nullptr;
      window->channelIds[i] = 0;
    }
  }
  window->channels[empty] = SSTR_DUP(name);
  window->channelIds[empty] = zoneChannelId;
}

bool ChatWindowRemoveChannel(ChatWindow* window, const char* name) {
  if (!window || !name) return false;
  for (uint32_t i = 0; i < window->channels.Count(); ++i) {
    char* entry = window->channels[i];
    if (!entry || SStrCmpI(entry, name)) continue;
    SMemFree(entry, __FILE__, __LINE__, 0);
    // The slot is emptied and not closed up, so the other entries keep their indices and
    // ChatWindowAddChannel can reuse it.
    window->channels[i] = nullptr;
    window->channelIds[i] = 0;
    return true;
  }
  return false;
}

void ChatWindowsRemoveChannel(const char* name) {
  for (ChatWindow& w : s_chatWindows) ChatWindowRemoveChannel(&w, name);
}

const char* ChatMessageGroupName(uint32_t group) {
  if (group < kFirstTypeGroup) return s_messageGroupNames[group];
  if (group < NUM_MESSAGE_GROUPS) return ChatTypeTableRow(group - kFirstTypeGroup + kFirstGroupType).name;
  return nullptr;
}

int32_t ChatMessageGroupIndex(const char* name) {
  if (!name) return -1;
  for (uint32_t g = 0; g < NUM_MESSAGE_GROUPS; ++g) {
    if (!SStrCmpI(ChatMessageGroupName(g), name)) return int32_t(g);
  }
  return -1;
}

ChatColorInfo* ChatChannelColor(uint32_t index) {
  return index < s_channelColors.Count() ? &s_channelColors[index] : nullptr;
}

void ChatWindowsSignalColor(const char* name, const ChatColorInfo& color) {
  // Scales a byte to the range 0 to 1: 255 becomes 1.0 and 51 becomes 0.2.
  const double k = 1.0 / 255.0;
  FrameScript_SignalEventArgs(EVENT_UPDATE_CHAT_COLOR, "%s%f%f%f", name, color.r * k, color.g * k, color.b * k);
}

// The outputs are written only on a match. The short name points into the table's row and is not
// the caller's to free.
bool ChatZoneChannelByShortName(const char* name, int32_t* id, const char** shortName) {
  if (!name) return false;
  for (int32_t i = 0; i < g_chatChannelsDB.GetNumRecords(); ++i) {
    const ChatChannelsRec* row = g_chatChannelsDB.GetRecordByIndex(i);
    const char* rowName = Localised(row->m_col12);
    if (*rowName && !SStrCmpI(rowName, name)) {
      *id = row->m_ID;
      *shortName = rowName;
      return true;
    }
  }
  return false;
}
