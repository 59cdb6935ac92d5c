/*
 * Keeps the list of channel slots and sends the server the joins and leaves that follow from it. A
 * slot is taken by ChatChannelAdd in the joining state, turns joined in ChatChannelOnJoined and is
 * freed by ChatChannelRemove. ChatChannelsInitialize must run first, then
 * ChatChannelsSettingsRead, which opens the way for ChatFrameUpdateZoneChannels. That update moves
 * existing zone channels to the current zone, adds those the mask still asks for and finally joins
 * the saved custom channels. Settings saves are only requested at first and are carried out when a
 * slot is next joined or removed.
 */
#include "ChatChannels.h"
#include "ChatChannelsInternal.h"

#include "Base/CDataStore.h"
#include "ChatFrame.h"
#include "ChatFrameInternal.h"
#include "ChatWindows.h"
#include "CurrentLocale.h"
#include "DBClient.h"
#include "GameUIFormat.h"
#include "GameUIHubFuncs.h"
#include "GameUIServices.h"
#include "SErr.h"
#include "SMem.h"
#include "SStr.h"

namespace {

// ChatChannels flag bits.
const int32_t kZoneChannel = 0x00001;
const int32_t kNeedsAreaFlag = 0x00010;
// AreaTable flag bit that allows the channels flagged kNeedsAreaFlag.
const int32_t kAreaAllowsChannels = 0x08;
// Member flags and the moderated channel flag.
const uint8_t kMemberOwner = 0x01;
const uint8_t kMemberModerator = 0x02;
const uint8_t kMemberVoice = 0x04;
// Tested against the channel's flags, not a member's, where the same value means moderator.
const uint8_t kChannelModerated = 0x02;

const uint32_t kListLineSize = 256;
const uint32_t kMemberEntrySize = 58;

// Owns the slots, which are deleted only in ChatChannelsShutdown. The entry at index i has number
// i + 1, or 0 while free.
TSGrowableArray<ChatChannel*> s_chatChannels;
uint32_t s_zoneChannelMask = 0;
bool s_zoneChannelsReady = false;
int32_t s_zoneChannelArea = 0;
bool s_saveSettingsOnChannelChange = false;
// Owned copies of the custom channel names, held until a zone update can join them.
TSGrowableArray<char*> s_savedChannels;
// From ChatChannelsInitialize to ChatChannelsShutdown; a held settings read may
// still arrive after the shutdown and must neither set the mask nor join.
bool s_running = false;

ChatChannel* SlotByName(const char* name) {
  if (!name) return nullptr;
  for (uint32_t i = 0; i < s_chatChannels.Count(); ++i) {
    ChatChannel* c = s_chatChannels[i];
    // Free slots are passed over, so a name matches only a slot in use.
    if (c->number && !SStrCmpI(c->name, name)) return c;
  }
  return nullptr;
}

void SaveIfAsked() {
  if (!s_saveSettingsOnChannelChange) return;
  // Cleared before the save, so one request leads to one save.
  s_saveSettingsOnChannelChange = false;
  SaveChatSettings();
}

void FreeSavedChannels() {
  for (uint32_t i = 0; i < s_savedChannels.Count(); ++i) SMemFree(s_savedChannels[i], __FILE__, __LINE__, 0);
  // Emptying the array along with the strings leaves no dangling pointers for the next call.
  s_savedChannels.SetCount(0);
}

bool Empty(const char* text) { return !text || !*text; }

}  // namespace

const char* ChatLocalized(const char* const* column) {
  // A locale outside 0 to 7 reads column 0, and a missing text becomes an empty string, so callers
  // need no null check.
  const char* text = column[g_currentLocale >= 0 && g_currentLocale < 8 ? g_currentLocale : 0];
  return text ? text : "";
}

const char* ChatZoneName() {
  const char* zone = GameUIHubFuncs().zoneName ? GameUIHubFuncs().zoneName() : nullptr;
  return Empty(zone) ? nullptr : zone;
}

int32_t ChatZoneAreaId() { return GameUIHubFuncs().zoneAreaId ? GameUIHubFuncs().zoneAreaId() : 0; }

bool ChatChannelAllowed(const ChatChannelsRec* row, const AreaTableRec* area) {
  // A row without the flag is allowed everywhere, even with a null area. A row with m_col1 0x11
  // needs an area whose m_col4 contains 0x08.
  return !(row->m_col1 & kNeedsAreaFlag) || (area && (area->m_col4 & kAreaAllowsChannels));
}

void ChatChannelZoneName(const ChatChannelsRec* row, const char* zone, char* out, uint32_t size) {
  // The format comes from the installation's table: used only with one string.
  GameUIFormat(out, size, ChatLocalized(row->m_col3), "S", zone ? zone : "");
}

const ChatChannelsRec* ChatChannelRowByShortName(const char* name) {
  for (int32_t i = 0; i < g_chatChannelsDB.GetNumRecords(); ++i) {
    const ChatChannelsRec* row = g_chatChannelsDB.GetRecordByIndex(i);
    if (!SStrCmpI(ChatLocalized(row->m_col12), name)) return row;
  }
  return nullptr;
}

void ChatChannelsAskSave() { s_saveSettingsOnChannelChange = true; }

void ChatChannelsSaveDone() { s_saveSettingsOnChannelChange = false; }

// Writes the opcode, the first string and, unless it is null, the second. Null and "" differ:
// joins without a password pass "" so that the field is still present.
void ChatChannelSend(uint32_t opcode, const char* first, const char* second) {
  CDataStore msg;
  msg.Put32(opcode).PutString(first ? first : "");
  if (second) msg.PutString(second);
  msg.Finalize();
  GameUISend(&msg);
}

void ChatChannelAdd(const char* name, int32_t zoneChannelId) {
  if (!name || SlotByName(name)) return;
  ChatChannel* slot = nullptr;
  uint32_t index = 0;
  // Stops at the first free slot, or with index equal to the count when there is none. With slots
  // 1 and 3 in use and 2 free the channel gets 2; with all three in use it gets 4.
  for (; index < s_chatChannels.Count(); ++index) {
    if (!s_chatChannels[index]->number) {
      slot = s_chatChannels[index];
      break;
    }
  }
  if (!slot) {
    slot = new ChatChannel{};
    *s_chatChannels.New() = slot;
  }
  slot->number = int32_t(index + 1);
  SStrCopy(slot->name, name, sizeof(slot->name));
  // A reused slot may still hold the listing and flags of its former channel.
  slot->members.SetCount(0);
  slot->flags = 0;
  slot->zoneChannelId = zoneChannelId;
  slot->state = CHATCHANNEL_JOINING;
}

void ChatChannelOnJoined(const char* name) {
  ChatChannel* c = SlotByName(name);
  // A repeated notice for a joined channel changes nothing and triggers no second save.
  if (!c || c->state == CHATCHANNEL_JOINED) return;
  c->state = CHATCHANNEL_JOINED;
  // Ids 1 to 32 map to bits 0 to 31, so the channel is kept across zone changes; custom channels
  // have id 0 and set no bit.
  if (c->zoneChannelId > 0 && c->zoneChannelId <= 32) s_zoneChannelMask |= 1u << (c->zoneChannelId - 1);
  SaveIfAsked();
}

// Frees the slot but keeps it in the array, so later channels keep their numbers. The zone mask is
// left alone: the bit is cleared by Script_LeaveChannelByName, not by the removal.
void ChatChannelRemove(const char* name) {
  ChatChannel* c = SlotByName(name);
  if (!c) return;
  c->number = 0;
  c->name[0] = 0;
  c->state = CHATCHANNEL_JOINING;
  c->members.SetCount(0);
  SaveIfAsked();
}

void ChatChannelRename(const char* oldName, const char* newName) {
  ChatChannel* c = SlotByName(oldName);
  if (!c || !newName) return;
  SStrCopy(c->name, newName, sizeof(c->name));
  // A suspended slot has no old channel to change from, so it starts over as joining; any other
  // state becomes changing. oldName may be the slot's own name buffer, since it is not read after
  // the copy above.
  c->state = c->state == CHATCHANNEL_SUSPENDED ? CHATCHANNEL_JOINING : CHATCHANNEL_CHANGING;
}

void ChatChannelSuspend(const char* name) {
  if (ChatChannel* c = SlotByName(name)) c->state = CHATCHANNEL_SUSPENDED;
}

int32_t ChatChannelGetJoinedNumber(const char* name) {
  const ChatChannel* c = SlotByName(name);
  return c && c->state == CHATCHANNEL_JOINED ? c->number : 0;
}

const char* ChatChannelGetJoinedName(int32_t number) {
  if (number < 1 || uint32_t(number) > s_chatChannels.Count()) return nullptr;
  const ChatChannel* c = s_chatChannels[uint32_t(number - 1)];
  // A free slot has number 0 and so never matches, even though its index is in range.
  return c->number == number && c->state == CHATCHANNEL_JOINED ? c->name : nullptr;
}

ChatChannel* ChatChannelFind(const char* name) { return Empty(name) ? nullptr : SlotByName(name); }

ChatChannel* ChatChannelFindByZoneId(int32_t id) {
  for (uint32_t i = 0; i < s_chatChannels.Count(); ++i) {
    if (s_chatChannels[i]->number && s_chatChannels[i]->zoneChannelId == id) return s_chatChannels[i];
  }
  return nullptr;
}

const char* ChatResolveChannelArg(const char* text) {
  if (!text) return nullptr;
  int32_t number = SStrToInt(text);
  // Zero counts as text, so "0" is treated as a channel name.
  return number ? ChatChannelGetJoinedName(number) : text;
}

uint32_t ChatChannelCount() { return s_chatChannels.Count(); }

const ChatChannel* ChatChannelAt(uint32_t index) {
  return index < s_chatChannels.Count() ? s_chatChannels[index] : nullptr;
}

uint32_t ChatChannelsGetZoneMask() { return s_zoneChannelMask; }

void ChatChannelsSetZoneMask(uint32_t mask) {
  if (s_running) s_zoneChannelMask = mask;
}

void ChatChannelsSettingsRead(const char* const* savedChannels, uint32_t count) {
  if (!s_running) return;
  // A second read replaces names still waiting from the first instead of adding to them.
  FreeSavedChannels();
  for (uint32_t i = 0; savedChannels && i < count; ++i) {
    if (!Empty(savedChannels[i])) *s_savedChannels.New() = SSTR_DUP(savedChannels[i]);
  }
  s_zoneChannelsReady = true;
  // If the zone name is not known yet this returns early, and the saved names wait for a later
  // update.
  ChatFrameUpdateZoneChannels();
}

int32_t ChatChannelsZoneArea() { return s_zoneChannelArea; }

void ChatFrameUpdateZoneChannels() {
  const char* zone = ChatZoneName();
  if (!s_zoneChannelsReady || !zone) return;
  // Recorded before the area lookup, so ChatChannelsZoneArea reports the id even when the table
  // has no row for it.
  s_zoneChannelArea = ChatZoneAreaId();
  const AreaTableRec* area = g_areaTableDB.GetRecord(s_zoneChannelArea);
  if (!area) return;
  char expected[256];
  for (uint32_t i = 0; i < s_chatChannels.Count(); ++i) {
    ChatChannel* c = s_chatChannels[i];
    const ChatChannelsRec* row = c->number && c->zoneChannelId ? g_chatChannelsDB.GetRecord(c->zoneChannelId) : nullptr;
    if (!row) continue;
    ChatChannelZoneName(row, zone, expected, sizeof(expected));
    // A suspended slot is checked even if its name already fits, because the new area may allow
    // the channel again.
    if (c->state != CHATCHANNEL_SUSPENDED && !SStrCmpI(c->name, expected)) continue;
    // Must come before the rename, while the slot still holds the name the server knows.
    if (c->state == CHATCHANNEL_JOINED) ChatChannelSend(CMSG_LEAVE_CHANNEL, c->name, nullptr);
    if (ChatChannelAllowed(row, area)) {
      ChatChannelRename(c->name, expected);
      ChatChannelSend(CMSG_JOIN_CHANNEL, expected, "");
    } else {
      c->state = CHATCHANNEL_SUSPENDED;
    }
  }
  for (int32_t i = 0; i < g_chatChannelsDB.GetNumRecords(); ++i) {
    const ChatChannelsRec* row = g_chatChannelsDB.GetRecordByIndex(i);
    // Second pass: zone channels whose bit is set but which have no slot yet. The range check
    // comes first so that the shift is valid.
    if (row->m_ID < 1 || row->m_ID > 32 || !(s_zoneChannelMask & (1u << (row->m_ID - 1)))) continue;
    if (ChatChannelFindByZoneId(row->m_ID)) continue;
    ChatChannelZoneName(row, zone, expected, sizeof(expected));
    if (SlotByName(expected)) continue;
    ChatChannelAdd(expected, row->m_ID);
    // A channel the area does not allow still takes a slot, so its number is reserved until it can
    // be joined.
    if (ChatChannelAllowed(row, area))
      ChatChannelSend(CMSG_JOIN_CHANNEL, expected, "");
    else
      ChatChannelSuspend(expected);
  }
  // Saved channels come after the zone channels, which therefore get the first free numbers. The
  // list is freed afterwards, so these joins are sent once and not on every zone change.
  for (uint32_t i = 0; i < s_savedChannels.Count(); ++i) {
    ChatChannelAdd(s_savedChannels[i], 0);
    ChatChannelSend(CMSG_JOIN_CHANNEL, s_savedChannels[i], "");
  }
  FreeSavedChannels();
}

void ChatChannelPrintMembers(ChatChannel* channel) {
  if (!channel || !channel->members.Count()) return;
  for (uint32_t i = 0; i < channel->members.Count(); ++i) {
    // One unknown name holds back the whole listing; the members stay, and
    // ChatChannelsOfferListings can try again.
    if (!ChatFrameNameOf(channel->members[i].guid)) return;
  }
  char line[kListLineSize] = "";
  uint32_t length = 0;
  uint32_t entries = 0;
  for (uint32_t i = 0; i < channel->members.Count(); ++i) {
    const PENDINGUSERLIST& m = channel->members[i];
    char prefix = ' ';
    // The highest rank wins: flags 0x03 give '*', not '@'. The '#' marks a member without voice
    // and appears only in a moderated channel.
    if (m.flags & kMemberOwner)
      prefix = '*';
    else if (m.flags & kMemberModerator)
      prefix = '@';
    else if ((channel->flags & kChannelModerated) && !(m.flags & kMemberVoice))
      prefix = '#';
    char entry[kMemberEntrySize];
    SStrPrintf(entry, sizeof(entry), "%c%s", prefix, ChatFrameNameOf(m.guid));
    uint32_t entryLength = SStrLen(entry);
    uint32_t comma = i + 1 < channel->members.Count() ? 1 : 0;
    // The comma is counted and one byte is left for the terminator: 199 + 55 + 1 = 255 fits, 200 +
    // 55 + 1 = 256 starts a new line. The test on entries prevents sending an empty line.
    if (entries && length + entryLength + comma >= kListLineSize) {
      AddChatMessage(line, kChatChannelList, nullptr, 0, channel->name, nullptr, nullptr);
      line[0] = 0;
      length = 0;
      entries = 0;
    }
    SStrAppend(line, entry, sizeof(line));
    if (comma) SStrAppend(line, ",", sizeof(line));
    length = SStrLen(line);
    ++entries;
  }
  if (entries) AddChatMessage(line, kChatChannelList, nullptr, 0, channel->name, nullptr, nullptr);
  // Emptied so that the next offer does not print the same listing again.
  channel->members.SetCount(0);
}

void ChatChannelsOfferListings() {
  for (uint32_t i = 0; i < s_chatChannels.Count(); ++i) ChatChannelPrintMembers(s_chatChannels[i]);
}

// Sets a bit for every zone channel of the table as the starting mask and shows those channels in
// window 1. No join is sent here; that waits for the settings.
void ChatChannelsInitialize() {
  s_zoneChannelMask = 0;
  for (int32_t i = 0; i < g_chatChannelsDB.GetNumRecords(); ++i) {
    const ChatChannelsRec* row = g_chatChannelsDB.GetRecordByIndex(i);
    if (!(row->m_col1 & kZoneChannel)) continue;
    // The mask has 32 bits: a table row outside them is skipped rather than fatal.
    if (row->m_ID < 1 || row->m_ID > 32) continue;
    s_zoneChannelMask |= 1u << (row->m_ID - 1);
    ChatWindowAddChannel(ChatWindowGet(1), ChatLocalized(row->m_col12), row->m_ID);
  }
  s_zoneChannelsReady = false;
  s_zoneChannelArea = 0;
  s_saveSettingsOnChannelChange = false;
  s_running = true;
  GameUISetMessageHandler(SMSG_CHANNEL_NOTIFY, ChannelNotifyHandler, nullptr);
  GameUISetMessageHandler(SMSG_CHANNEL_LIST, ChannelListHandler, nullptr);
  GameUISetMessageHandler(SMSG_ZONE_UNDER_ATTACK, ZoneUnderAttackHandler, nullptr);
}

void ChatChannelsShutdown() {
  ChatChannelNoticesShutdown();
  // The array holds only pointers, so the slots must be deleted before it is emptied; pointers
  // handed out by ChatChannelFind end here too.
  for (uint32_t i = 0; i < s_chatChannels.Count(); ++i) delete s_chatChannels[i];
  s_chatChannels.SetCount(0);
  FreeSavedChannels();
  s_zoneChannelsReady = false;
  s_zoneChannelMask = 0;
  s_running = false;
  GameUIClearMessageHandler(SMSG_CHANNEL_NOTIFY);
  GameUIClearMessageHandler(SMSG_CHANNEL_LIST);
  GameUIClearMessageHandler(SMSG_ZONE_UNDER_ATTACK);
}
