// The server's channel messages: notices (joined, left, moderation ...), member
// listings and zone-under-attack lines. A notice that names players waits until
// their names are known; a zone-under-attack line waits for the world.
#include "ChatChannels.h"
#include "ChatChannelsInternal.h"

#include "Base/CDataStore.h"
#include "ChatFrame.h"
#include "ChatFrameInternal.h"
#include "ConsoleOutput.h"
#include "DBClient.h"
#include "FrameScript.h"
#include "FrameScriptEvents.h"
#include "GameUIFormat.h"
#include "SMem.h"
#include "SStr.h"

namespace {

// What follows the channel name of a notice.
enum NOTICEFIELDS : uint8_t {
  FIELDS_NONE,
  FIELDS_GUID,
  FIELDS_TWO_GUIDS,
  // The name comes as text, so such a notice needs no lookup and is shown at once, even for a
  // player whose GUID is unknown.
  FIELDS_NAME,
  FIELDS_JOINED,  // a 32-bit value, then optionally a message
  FIELDS_FLAGS,   // a GUID, the old and the new member flags
};

// The list effect of a notice without GUIDs.
enum NOTICEEFFECT : uint8_t { EFFECT_NONE, EFFECT_JOINED, EFFECT_REMOVE, EFFECT_LEFT };

// One row tells ChannelNotifyHandler how to read a notice, which line to show and what to do to
// the channel list.
struct NOTICE {
  const char* token;
  NOTICEFIELDS fields;
  uint32_t type;
  // Acted on only when the notice carries no nonzero GUID, since the GUID path returns first. The
  // rows that read GUIDs all have EFFECT_NONE.
  NOTICEEFFECT effect;
};

// Indexed directly by the notice byte of the message, so the order of the rows is part of the
// protocol: byte 3 is YOU_LEFT, byte 19 is BANNED. A row inserted or moved shifts the meaning of
// those after it.
const NOTICE kNotices[] = {
    {"", FIELDS_GUID, kChatChannelJoin, EFFECT_NONE},
    {"", FIELDS_GUID, kChatChannelLeave, EFFECT_NONE},
    {"YOU_JOINED", FIELDS_JOINED, kChatChannelNotice, EFFECT_JOINED},
    {"YOU_LEFT", FIELDS_NONE, kChatChannelNotice, EFFECT_LEFT},
    {"WRONG_PASSWORD", FIELDS_NONE, kChatChannelNotice, EFFECT_REMOVE},
    {"NOT_MEMBER", FIELDS_NONE, kChatChannelNotice, EFFECT_REMOVE},
    {"NOT_MODERATOR", FIELDS_NONE, kChatChannelNotice, EFFECT_NONE},
    {"PASSWORD_CHANGED", FIELDS_GUID, kChatChannelNoticeUser, EFFECT_NONE},
    {"OWNER_CHANGED", FIELDS_GUID, kChatChannelNoticeUser, EFFECT_NONE},
    {"PLAYER_NOT_FOUND", FIELDS_NAME, kChatChannelNoticeUser, EFFECT_NONE},
    {"NOT_OWNER", FIELDS_NONE, kChatChannelNotice, EFFECT_NONE},
    {"CHANNEL_OWNER", FIELDS_NAME, kChatChannelNoticeUser, EFFECT_NONE},
    {"", FIELDS_FLAGS, kChatChannelNoticeUser, EFFECT_NONE},
    {"ANNOUNCEMENTS_ON", FIELDS_GUID, kChatChannelNoticeUser, EFFECT_NONE},
    {"ANNOUNCEMENTS_OFF", FIELDS_GUID, kChatChannelNoticeUser, EFFECT_NONE},
    {"MODERATION_ON", FIELDS_GUID, kChatChannelNoticeUser, EFFECT_NONE},
    {"MODERATION_OFF", FIELDS_GUID, kChatChannelNoticeUser, EFFECT_NONE},
    {"MUTED", FIELDS_NONE, kChatChannelNotice, EFFECT_NONE},
    {"PLAYER_KICKED", FIELDS_TWO_GUIDS, kChatChannelNoticeUser, EFFECT_NONE},
    {"BANNED", FIELDS_NONE, kChatChannelNotice, EFFECT_REMOVE},
    {"PLAYER_BANNED", FIELDS_TWO_GUIDS, kChatChannelNoticeUser, EFFECT_NONE},
    {"PLAYER_UNBANNED", FIELDS_TWO_GUIDS, kChatChannelNoticeUser, EFFECT_NONE},
    {"PLAYER_NOT_BANNED", FIELDS_NAME, kChatChannelNoticeUser, EFFECT_NONE},
    {"PLAYER_ALREADY_MEMBER", FIELDS_GUID, kChatChannelNoticeUser, EFFECT_NONE},
    {"INVITE", FIELDS_GUID, kChatChannelNoticeUser, EFFECT_NONE},
    {"INVITE_WRONG_FACTION", FIELDS_NONE, kChatChannelNoticeUser, EFFECT_NONE},
    {"WRONG_FACTION", FIELDS_NONE, kChatChannelNoticeUser, EFFECT_REMOVE},
    {"INVALID_NAME", FIELDS_NONE, kChatChannelNoticeUser, EFFECT_REMOVE},
    {"NOT_MODERATED", FIELDS_NONE, kChatChannelNoticeUser, EFFECT_NONE},
};
const uint32_t kNumNotices = sizeof(kNotices) / sizeof(kNotices[0]);
// The index of the FIELDS_FLAGS row above. It has to move with that row, because the handler
// compares the notice byte with it.
const uint8_t kNoticeMember = 12;

const uint32_t kMemberRecordBytes = 9;  // GUID and flags
const uint32_t kZoneAttackNotices = 0x10000;
const uint32_t kZoneOnlyNotices = 0x00002;

// A line kept back with everything Show needs. It holds GUIDs rather than names, and owns its
// text, which Discard frees.
struct PENDINGNOTICE {
  uint32_t type;
  uint64_t guid;
  uint64_t secondGuid;
  char* text;
  char channel[CHATCHANNEL_NAME_SIZE];
  int32_t held;  // 1: complete, waiting for the world; 0: waiting for a name
};

// Oldest first. The notices are shown in this order, and the front one goes when the array is
// full.
TSGrowableArray<PENDINGNOTICE*> s_pendingNotices;

void Discard(uint32_t index);

// Makes room before adding, so the array never grows past CHAT_MOST_PENDING. The text and the
// channel name are copied because callers pass stack buffers, such as the formatted line in
// ZoneUnderAttackHandler.
void Queue(uint32_t type, uint64_t guid, uint64_t secondGuid, const char* text, const char* channel, int32_t held) {
  if (s_pendingNotices.Count() >= CHAT_MOST_PENDING) {
    ConsoleWriteFormat("Too many channel notices held back: the oldest dropped");
    Discard(0);
  }
  PENDINGNOTICE* p = new PENDINGNOTICE{};
  p->type = type;
  p->guid = guid;
  p->secondGuid = secondGuid;
  p->text = SSTR_DUP(text);
  SStrCopy(p->channel, channel, sizeof(p->channel));
  p->held = held;
  *s_pendingNotices.New() = p;
}

// Closes the gap by moving later entries down one place, which keeps their order. A loop that
// discards entry i must therefore look at i again instead of advancing.
void Discard(uint32_t index) {
  SMemFree(s_pendingNotices[index]->text, __FILE__, __LINE__, 0);
  delete s_pendingNotices[index];
  for (uint32_t i = index + 1; i < s_pendingNotices.Count(); ++i) s_pendingNotices[i - 1] = s_pendingNotices[i];
  s_pendingNotices.SetCount(s_pendingNotices.Count() - 1);
}

// Names are looked up again at this moment, so callers make sure first that they are known.
void Show(const PENDINGNOTICE* p) {
  AddChatMessage(p->text, p->type, ChatFrameNameOf(p->guid), 0, p->channel, ChatFrameNameOf(p->secondGuid), nullptr);
}

// Lines for the moderator and voice bits that changed.
void ShowMemberFlags(const char* channel, uint64_t guid, uint8_t oldFlags, uint8_t newFlags) {
  const char* name = ChatFrameNameOf(guid);
  if (!name) return;  // asked for; the change is not shown
  const struct {
    uint8_t bit;
    const char* set;
    const char* unset;
  } kBits[] = {{0x02, "SET_MODERATOR", "UNSET_MODERATOR"}, {0x04, "SET_VOICE", "UNSET_VOICE"}};
  // Each bit is compared on its own and one change can give two lines: old flags 0x02 and new
  // flags 0x04 show UNSET_MODERATOR, then SET_VOICE. Other bits are ignored.
  for (const auto& b : kBits) {
    bool was = (oldFlags & b.bit) != 0;
    bool is = (newFlags & b.bit) != 0;
    if (was == is) continue;
    AddChatMessage(is ? b.set : b.unset, kChatChannelNoticeUser, name, 0, channel, nullptr, nullptr);
  }
}

// Marks the whole message as read and returns true, which the handlers pass on as 1, the same
// result as for a message they handled.
bool Drop(CDataStore* msg, const char* what) {
  ConsoleWriteFormat("Bad %s: dropped", what);
  msg->m_read = msg->m_size;
  return true;
}

}  // namespace

// Reads all fields into locals first, then checks the message, and only then touches the chat or
// the channel list. A bad message thus leaves both as they were.
int32_t ChannelNotifyHandler(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg) {
  uint8_t notice = 0;
  char channel[CHATCHANNEL_NAME_SIZE] = "";
  msg->Get8(notice);
  ChatFrameReadCutString(msg, channel, sizeof(channel));
  if (notice >= kNumNotices) {
    // A notice this client does not know: its fields are unknown too.
    msg->m_read = msg->m_size;
    AddChatMessage("", CHAT_SYSTEM, nullptr, 0, channel, nullptr, nullptr);
    return 1;
  }
  const NOTICE& n = kNotices[notice];
  uint64_t guid = 0;
  uint64_t secondGuid = 0;
  char name[256] = "";
  char message[256] = "";
  uint8_t oldFlags = 0;
  uint8_t newFlags = 0;
  switch (n.fields) {
    case FIELDS_GUID: msg->Get64(guid); break;
    case FIELDS_TWO_GUIDS: msg->Get64(guid).Get64(secondGuid); break;
    case FIELDS_NAME: ChatFrameReadCutString(msg, name, sizeof(name)); break;
    case FIELDS_JOINED: {
      // The value is not used, but has to be read to reach the message behind it.
      uint32_t unused = 0;
      msg->Get32(unused);
      // Without this test a notice that ends after the 32-bit value would be read past its end and
      // dropped as bad.
      if (msg->m_read < msg->m_size) ChatFrameReadCutString(msg, message, sizeof(message));
      break;
    }
    case FIELDS_FLAGS: msg->Get64(guid).Get8(oldFlags).Get8(newFlags); break;
    case FIELDS_NONE: break;
  }
  if (!msg->IsRead()) return Drop(msg, "SMSG_CHANNEL_NOTIFY");
  if (notice == kNoticeMember) {
    ShowMemberFlags(channel, guid, oldFlags, newFlags);
    return 1;
  }
  // Joins and leaves of others only for a channel the player is in.
  if ((notice == 0 || notice == 1) && !ChatChannelGetJoinedNumber(channel)) return 1;
  // The state is looked at before ChatChannelOnJoined or ChatChannelRemove is called below, so the
  // token reflects the channel as it was when the notice arrived. The slot is not used after those
  // calls.
  const ChatChannel* slot = ChatChannelFind(channel);
  const char* token = n.token;
  if (n.effect == EFFECT_JOINED && slot && slot->state == CHATCHANNEL_CHANGING) token = "YOU_CHANGED";
  if (n.effect == EFFECT_LEFT && slot && slot->state == CHATCHANNEL_SUSPENDED) token = "SUSPENDED";
  if (guid || secondGuid) {
    // Both names are looked up before either is tested, so two missing names are asked for
    // together and not one after the other.
    const char* first = ChatFrameNameOf(guid);
    const char* second = ChatFrameNameOf(secondGuid);
    // A zero GUID means no player and must not make the notice wait.
    if ((guid && !first) || (secondGuid && !second)) {
      Queue(n.type, guid, secondGuid, token, channel, 0);
      return 1;
    }
    AddChatMessage(token, n.type, first, 0, channel, second, nullptr);
    return 1;
  }
  if (n.effect == EFFECT_JOINED) ChatChannelOnJoined(channel);
  AddChatMessage(token, n.type, n.fields == FIELDS_NAME ? name : nullptr, 0, channel, nullptr, nullptr);
  if (n.effect == EFFECT_JOINED && *message)
    AddChatMessage(message, kChatChannelNotice, nullptr, 0, channel, nullptr, nullptr);
  // This compares pointers, not text: the token still equals the row's only if it was not replaced
  // by SUSPENDED above. A suspended channel therefore stays in the list when its YOU_LEFT arrives,
  // while any other is removed. Removal comes after the line has been added.
  if (n.effect == EFFECT_REMOVE || (n.effect == EFFECT_LEFT && token == n.token)) ChatChannelRemove(channel);
  return 1;
}

int32_t ChannelListHandler(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg) {
  char channel[CHATCHANNEL_NAME_SIZE] = "";
  uint8_t flags = 0;
  uint32_t count = 0;
  ChatFrameReadCutString(msg, channel, sizeof(channel));
  // Dividing the bytes left, instead of multiplying the count, avoids a 32-bit overflow with a
  // huge count. With 20 bytes left, 20 / 9 allows 2 members, and a count of 3 drops the message
  // before any slot is changed.
  msg->Get8(flags).Get32(count);
  // The count is the server's: it may claim no more members than the bytes hold.
  if (msg->m_read > msg->m_size || count > msg->BytesLeft() / kMemberRecordBytes) return Drop(msg, "SMSG_CHANNEL_LIST");
  ChatChannel* slot = ChatChannelFind(channel);
  // A listing for a channel that is not in the list is read to its end and ignored.
  if (!slot) {
    msg->m_read = msg->m_size;
    return 1;
  }
  slot->flags = flags;
  // A listing whose names never all came is replaced by the new one.
  slot->members.SetCount(0);
  for (uint32_t i = 0; i < count; ++i) {
    PENDINGUSERLIST* m = slot->members.New();
    m->guid = 0;
    m->flags = 0;
    msg->Get64(m->guid).Get8(m->flags);
    ChatFrameNameOf(m->guid);  // asks for a missing name
  }
  // Bytes after the last member are skipped, unlike in ChannelNotifyHandler, where leftovers are
  // not accepted.
  msg->m_read = msg->m_size;
  ChatChannelPrintMembers(slot);
  return 1;
}

int32_t ZoneUnderAttackHandler(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg) {
  uint32_t areaId = 0;
  msg->Get32(areaId);
  if (!msg->IsRead()) return Drop(msg, "SMSG_ZONE_UNDER_ATTACK");
  const AreaTableRec* area = g_areaTableDB.GetRecord(int32_t(areaId));
  if (!area) return 1;
  char text[1024];
  const char* format = FrameScript_GetText("ZONE_UNDER_ATTACK", -1, 0);
  GameUIFormat(text, sizeof(text), format ? format : "", "S", ChatLocalized(area->m_col11));
  // An area with a nonzero m_col2 counts as that area, otherwise as itself: ID 40 with m_col2 12
  // gives 12, and with m_col2 0 gives 40.
  int32_t zone = area->m_col2 ? area->m_col2 : area->m_ID;
  // One attack can give several lines, one for each joined, numbered channel whose table row
  // accepts it.
  for (uint32_t i = 0; i < ChatChannelCount(); ++i) {
    const ChatChannel* c = ChatChannelAt(i);
    if (!c->number || c->state != CHATCHANNEL_JOINED) continue;
    const ChatChannelsRec* row = g_chatChannelsDB.GetRecord(c->zoneChannelId);
    if (!row || !(uint32_t(row->m_col1) & kZoneAttackNotices)) continue;
    // A row with flags 0x10002 takes only attacks in the zone ChatChannelsZoneArea returns; one
    // with 0x10000 takes them from everywhere.
    if ((uint32_t(row->m_col1) & kZoneOnlyNotices) && zone != ChatChannelsZoneArea()) continue;
    if (ChatFrameIsHolding())
      Queue(CHAT_CHANNEL, 0, 0, text, c->name, 1);
    else
      AddChatMessage(text, CHAT_CHANNEL, nullptr, 0, c->name, nullptr, nullptr);
  }
  return 1;
}

// Goes through the notices waiting for this GUID; the index advances only past entries that stay,
// as Discard moves the next one into place.
void ChatChannelsNameArrived(uint64_t guid) {
  for (uint32_t i = 0; i < s_pendingNotices.Count();) {
    PENDINGNOTICE* p = s_pendingNotices[i];
    if (p->held || (p->guid != guid && p->secondGuid != guid)) {
      ++i;
      continue;
    }
    // A notice naming two players stays queued when the first name arrives and the second is still
    // missing; the call for the second GUID completes it.
    bool complete = (!p->guid || ChatFrameNameOf(p->guid)) && (!p->secondGuid || ChatFrameNameOf(p->secondGuid));
    if (!complete) {
      // The server knows no such name: the notice is discarded.
      if (!ChatFrameNameOf(guid))
        Discard(i);
      else
        ++i;
      continue;
    }
    if (ChatFrameIsHolding()) {
      // From here on the notice no longer waits for names, and ChatChannelsEnterWorld shows it.
      p->held = 1;
      ++i;
      continue;
    }
    Show(p);
    Discard(i);
  }
  ChatChannelsOfferListings();
}

// Shows the complete notices in their queued order. Those still lacking a name stay for
// ChatChannelsNameArrived.
void ChatChannelsEnterWorld() {
  for (uint32_t i = 0; i < s_pendingNotices.Count();) {
    PENDINGNOTICE* p = s_pendingNotices[i];
    if (!p->held) {
      ++i;
      continue;
    }
    Show(p);
    Discard(i);
  }
}

uint32_t ChatChannelsPendingCount() { return s_pendingNotices.Count(); }

// Frees what is left without showing it, from the end so that no entries have to be moved.
void ChatChannelNoticesShutdown() {
  while (s_pendingNotices.Count()) Discard(s_pendingNotices.Count() - 1);
}
