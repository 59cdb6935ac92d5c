/*
 * Handles the guild messages and the guild name shown with a player. Each message handler reads
 * its whole body, lets GuildMessageRefused judge it, and only then turns it into game errors, chat
 * lines or script events; event and command codes are mapped to error ids by switches. Names come
 * from the guild cache: PlayerAppendGuildName asks for a record, and when that has to be waited
 * for, PlayerOnGuildRecord marks the player's name as dirty. PlayerSaveGuildEmblem sends its
 * request only after its local checks.
 */
#include "PlayerGuild.h"

#include <cstdlib>

#include "ChatFrame.h"
#include "ClientServices/ClientServices.h"
#include "FrameScriptEvents.h"
#include "GameErrors.h"
#include "GameUIFormat.h"
#include "Player.h"
#include "PlayerEvents.h"
#include "PlayerGuildInternal.h"
#include "PlayerWords.h"
#include "SStr.h"
#include "ScriptEventIds.h"

namespace {

// Game errors (entries of the game error table).
enum : uint32_t {
  GERR_NOT_ENOUGH_MONEY = 31,
  GERR_GUILD_CREATE_S = 69,
  GERR_GUILD_INVITE_S = 70,
  GERR_INVITED_TO_GUILD_SS = 71,
  GERR_ALREADY_IN_GUILD_S = 72,
  GERR_ALREADY_INVITED_TO_GUILD_S = 73,
  GERR_INVITED_TO_GUILD = 74,
  GERR_ALREADY_IN_GUILD = 75,
  GERR_GUILD_DECLINE_S = 77,
  GERR_GUILD_PERMISSIONS = 78,
  GERR_GUILD_JOIN_S = 79,
  GERR_GUILD_FOUNDER_S = 80,
  GERR_GUILD_PROMOTE_SSS = 81,
  GERR_GUILD_DEMOTE_SSS = 82,
  GERR_GUILD_QUIT_S = 83,
  GERR_GUILD_LEAVE_S = 84,
  GERR_GUILD_REMOVE_SS = 85,
  GERR_GUILD_PLAYER_NOT_FOUND_S = 91,
  GERR_GUILD_PLAYER_NOT_IN_GUILD_S = 92,
  GERR_GUILD_PLAYER_NOT_IN_GUILD = 93,
  GERR_GUILD_INTERNAL = 97,
  GERR_GUILD_LEADER_IS_S = 98,
  GERR_GUILD_LEADER_CHANGED_SS = 99,
  GERR_GUILD_DISBANDED = 100,
  GERR_GUILD_NOT_ALLIED = 101,
  GERR_GUILD_LEADER_LEAVE = 102,
  GERR_GUILD_RANKS_LOCKED = 103,
  GERR_GUILD_RANK_IN_USE = 104,
  GERR_GUILD_RANK_TOO_HIGH_S = 105,
  GERR_GUILD_RANK_TOO_LOW_S = 106,
  GERR_GUILD_NAME_INVALID = 107,
  GERR_GUILD_NAME_EXISTS_S = 108,
  GERR_FRIEND_ONLINE_S = 252,
  GERR_FRIEND_OFFLINE_S = 253,
  // The emblem results are added to this id, so 286 and the ids after it must keep the order of
  // the results: result 4 gives 290, not the guild master.
  GERR_GUILDEMBLEM_SUCCESS = 286,
  GERR_GUILDEMBLEM_INVALID_TABARD_COLORS = 287,
  GERR_GUILDEMBLEM_NOGUILD = 288,
  GERR_GUILDEMBLEM_COLORSPRESENT = 289,
  GERR_GUILDEMBLEM_NOTGUILDMASTER = 290,
};
constexpr uint32_t kNoError = 0;

constexpr uint32_t kPlayerNameChars = 48;
constexpr uint32_t kEventStringChars = 256;
constexpr uint32_t kEventStrings = 3;
constexpr uint32_t kTemplateChars = 64;
constexpr uint32_t kInfoLineChars = 128;

void RosterUpdate() { FrameScript_SignalEvent(EVENT_GUILD_ROSTER_UPDATE); }

// A game error that names one to three strings always receives three, so that a
// text whose conversions count on more never reads a missing argument.
void StringError(uint32_t error, const char* a, const char* b = "", const char* c = "") {
  DisplayGameError(error, a, b, c);
}

// A case that breaks ends with a roster update; one that returns skips it, as the online and
// offline notices do. An unlisted type shows the internal error.
void ReactToGuildEvent(uint8_t type, uint8_t count, char strings[kEventStrings][kEventStringChars]) {
  const char* s0 = strings[0];
  const char* s1 = strings[1];
  const char* s2 = strings[2];
  // The strings a game error takes, by how many arrived.
  const char* a[3] = {"", "", ""};
  if (count == 1) {
    a[0] = s0;
  } else if (count == 2) {
    // Two strings are passed as first, second, first, so a text with three places still gets a
    // third. Three strings pass in order, and any other count above or below leaves all three
    // empty.
    a[0] = s0, a[1] = s1, a[2] = s0;
  } else if (count == 3) {
    a[0] = s0, a[1] = s1, a[2] = s2;
  }
  switch (type) {
    case 0: StringError(GERR_GUILD_PROMOTE_SSS, a[0], a[1], a[2]); break;
    case 1: StringError(GERR_GUILD_DEMOTE_SSS, a[0], a[1], a[2]); break;
    case 2:
      // An empty message of the day fires no event of its own, but the roster is still updated.
      if (*s0) FrameScript_SignalEventArgs(EVENT_GUILD_MOTD, "%s", s0);
      break;
    case 3: StringError(GERR_GUILD_JOIN_S, a[0], a[1], a[2]); break;
    case 4: StringError(GERR_GUILD_LEAVE_S, a[0], a[1], a[2]); break;
    case 5: StringError(GERR_GUILD_REMOVE_SS, a[0], a[1], a[2]); break;
    case 6: StringError(GERR_GUILD_LEADER_IS_S, a[0], a[1], a[2]); break;
    case 7: StringError(GERR_GUILD_LEADER_CHANGED_SS, a[0], a[1], a[2]); break;
    case 8: StringError(GERR_GUILD_DISBANDED, a[0], a[1], a[2]); break;
    // Renames a rank in the cached record: the first string is the rank as decimal text, the
    // second its name. With 3 as the text, m_rankNames[3] is overwritten; text that does not start
    // with a number, or a number out of range, changes nothing.
    case 10: {
      CGPlayer_C* player = GuildActivePlayer();
      GuildStats_C* record = player ? GuildCachedRecord(player->m_playerData[PLAYER_GUILDID]) : nullptr;
      if (!record) return;
      char* end = nullptr;
      long rank = strtol(s0, &end, 10);
      if (end != s0 && rank >= 0 && rank < long(NUM_GUILD_RANKS))
        SStrCopy(record->m_rankNames[rank], s1, DBREC_GUILD_RANK_CHARS);
      break;
    }
    case 11: break;
    case 12:
    // The player's own coming and going is not announced, nor anyone's while
    // PlayerGuildMemberNotify is off.
    case 13: {
      CGPlayer_C* player = GuildActivePlayer();
      if (player && PlayerGuildMemberNotify() && SStrCmp(s0, player->GetUnitName(), SSTR_UNBOUNDED) != 0)
        StringError(type == 12 ? GERR_FRIEND_ONLINE_S : GERR_FRIEND_OFFLINE_S, a[0], a[1], a[2]);
      return;
    }
    default: StringError(GERR_GUILD_INTERNAL, a[0], a[1], a[2]); break;
  }
  RosterUpdate();
}

// Result 8 depends on the command: for 3, quitting, it becomes the error for a leader who leaves,
// otherwise the one for missing permissions. A result with no case, 15 for example, is passed over
// in silence.
uint32_t CommandResultError(uint32_t command, uint32_t result) {
  switch (result) {
    case 1: return GERR_GUILD_INTERNAL;
    case 2: return GERR_ALREADY_IN_GUILD;
    case 3: return GERR_ALREADY_IN_GUILD_S;
    case 4: return GERR_INVITED_TO_GUILD;
    case 5: return GERR_ALREADY_INVITED_TO_GUILD_S;
    case 6: return GERR_GUILD_NAME_INVALID;
    case 7: return GERR_GUILD_NAME_EXISTS_S;
    case 8: return command == 3 ? GERR_GUILD_LEADER_LEAVE : GERR_GUILD_PERMISSIONS;
    case 9: return GERR_GUILD_PLAYER_NOT_IN_GUILD;
    case 10: return GERR_GUILD_PLAYER_NOT_IN_GUILD_S;
    case 11: return GERR_GUILD_PLAYER_NOT_FOUND_S;
    case 12: return GERR_GUILD_NOT_ALLIED;
    case 13: return GERR_GUILD_RANK_TOO_HIGH_S;
    case 14: return GERR_GUILD_RANK_TOO_LOW_S;
    case 17: return GERR_GUILD_RANKS_LOCKED;
    case 18: return GERR_GUILD_RANK_IN_USE;
    default: return kNoError;
  }
}

uint32_t CommandSuccessError(uint32_t command) {
  switch (command) {
    case 0: return GERR_GUILD_CREATE_S;
    case 1: return GERR_GUILD_INVITE_S;
    case 3: return GERR_GUILD_QUIT_S;
    case 13: return GERR_GUILD_FOUNDER_S;
    default: return kNoError;
  }
}

}  // namespace

int32_t PlayerOnGuildInvite(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  char inviter[kPlayerNameChars];
  char guild[DBREC_GUILD_NAME_CHARS];
  msg->GetString(inviter, sizeof(inviter)).GetString(guild, sizeof(guild));
  if (GuildMessageRefused(msgId, msg)) return 1;
  FrameScript_SignalEventArgs(EVENT_GUILD_INVITE_REQUEST, "%s%s", inviter, guild);
  StringError(GERR_INVITED_TO_GUILD_SS, inviter, guild);
  return 1;
}

int32_t PlayerOnGuildDecline(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  char name[kPlayerNameChars];
  msg->GetString(name, sizeof(name));
  if (GuildMessageRefused(msgId, msg)) return 1;
  StringError(GERR_GUILD_DECLINE_S, name);
  return 1;
}

int32_t PlayerOnGuildInfo(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  char guild[DBREC_GUILD_NAME_CHARS];
  int32_t values[5] = {};
  msg->GetString(guild, sizeof(guild));
  for (int32_t& value : values) msg->Get32(value);
  if (GuildMessageRefused(msgId, msg)) return 1;
  // The templates are interface texts an add-on may replace: each is used as a
  // format only when its conversions take the arguments given here.
  char format[kTemplateChars];
  char line[kInfoLineChars];
  // The text is copied to a fixed buffer first, so one longer than 63 characters is cut before it
  // serves as a format.
  SStrCopy(format, FrameScript_GetText("GUILD_NAME_TEMPLATE", -1, 0), sizeof(format));
  GameUIFormat(line, sizeof(line), format, "S", guild);
  AddChatMessage(line, CHAT_SYSTEM, nullptr, 0, nullptr, nullptr, nullptr);
  SStrCopy(format, FrameScript_GetText("GUILD_INFO_TEMPLATE", -1, 0), sizeof(format));
  // The first two numbers change places: 14, 6, 2005 from the server reach the template as 6, 14,
  // 2005.
  GameUIFormat(line, sizeof(line), format, "IIIII", values[1], values[0], values[2], values[3], values[4]);
  AddChatMessage(line, CHAT_SYSTEM, nullptr, 0, nullptr, nullptr, nullptr);
  return 1;
}

int32_t PlayerOnGuildEvent(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  uint8_t type = 0;
  uint8_t count = 0;
  msg->Get8(type).Get8(count);
  // Zeroed, so a string the message did not carry reads as empty.
  char strings[kEventStrings][kEventStringChars] = {};
  // Strings past the third are read and dropped.
  char surplus[kEventStringChars];
  // count can be as high as 255, so the test on i keeps the reads inside the three buffers.
  for (uint32_t i = 0; i < count; ++i) msg->GetString(i < kEventStrings ? strings[i] : surplus, kEventStringChars);
  if (GuildMessageRefused(msgId, msg)) return 1;
  ReactToGuildEvent(type, count, strings);
  return 1;
}

int32_t PlayerOnGuildCommandResult(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  uint32_t command = 0;
  uint32_t result = 0;
  char name[DBREC_GUILD_NAME_CHARS];
  msg->Get32(command).GetString(name, sizeof(name)).Get32(result);
  if (GuildMessageRefused(msgId, msg)) return 1;
  if (result == 0) {
    if (command == 18 || command == 19) {
      RosterUpdate();
      return 1;
    }
    if (uint32_t error = CommandSuccessError(command)) StringError(error, name);
    return 1;
  }
  if (uint32_t error = CommandResultError(command, result)) StringError(error, name);
  return 1;
}

int32_t PlayerOnSaveGuildEmblem(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  uint32_t result = 0;
  msg->Get32(result);
  if (GuildMessageRefused(msgId, msg)) return 1;
  // Results 0-7 are the emblem errors in order.
  if (result <= 7) DisplayGameError(GERR_GUILDEMBLEM_SUCCESS + result);
  return 1;
}

// The returned text lives in one static buffer and is overwritten by the next call, so use or copy
// it at once. Null means no guild or a record not available yet. The 2 extra characters are for
// the angle brackets.
const char* PlayerGuildNameText(uint32_t, CGPlayer_C* player) {
  static char s_text[DBREC_GUILD_NAME_CHARS + 2];
  s_text[0] = '\0';
  return PlayerAppendGuildName(player, s_text, sizeof(s_text), false) ? s_text : nullptr;
}

void PlayerUpdateGuildDisplay(CGPlayer_C* player) { PlayerRefreshGuildDisplay(player); }

// The answer may come late: the player can be gone or in another guild by then, so both are
// checked before the name is marked.
int32_t PlayerOnGuildRecord(uint32_t guildId, const uint64_t* playerGuid, uintptr_t, int32_t found) {
  if (!found || !playerGuid) return 1;
  if (CGPlayer_C* player = GuildPlayerByGuid(*playerGuid)) {
    if (player->m_playerData[PLAYER_GUILDID] == guildId) player->MarkPlayerNameDirty();
  }
  return 1;
}

// A waiting callback is identified by guild id, function and player GUID; pass the guild id the
// requests were made with, not a newer one.
void PlayerGuildCancelCallbacks(uint32_t guildId, CGPlayer_C* player) {
  g_guildCache.CancelCallback(int32_t(guildId), PlayerOnGuildRecord, uintptr_t(player->m_guid));
  g_guildCache.CancelCallback(int32_t(guildId), PlayerOnGuildEmblemRecord, uintptr_t(player->m_guid));
}

// Checks run in a fixed order and the first to fail shows its error and ends the call: values,
// guild record, existing emblem, rank, money. The cached record is not changed here; the result is
// reported by PlayerOnSaveGuildEmblem.
void PlayerSaveGuildEmblem(CGPlayer_C* player, int32_t emblemStyle, int32_t emblemColor, int32_t borderStyle,
                           int32_t borderColor, int32_t backgroundColor, uint64_t vendorGuid) {
  // Allowed are emblem style 0 to 169, emblem and border colour 0 to 16, border style 0 to 5 and
  // background 0 to 50.
  if (emblemStyle < 0 || emblemColor < 0 || borderStyle < 0 || borderColor < 0 || backgroundColor < 0 ||
      emblemStyle >= 170 || emblemColor > 16 || borderStyle > 5 || borderColor > 16 || backgroundColor > 50) {
    DisplayGameError(GERR_GUILDEMBLEM_INVALID_TABARD_COLORS);
    return;
  }
  const GuildStats_C* record = GuildCachedRecord(player->m_playerData[PLAYER_GUILDID]);
  if (!record) {
    DisplayGameError(GERR_GUILDEMBLEM_NOGUILD);
    return;
  }
  // An emblem still unset has -1 in all five fields; a single other value is enough to refuse.
  if (record->m_emblemStyle != -1 || record->m_emblemColor != -1 || record->m_borderStyle != -1 ||
      record->m_borderColor != -1 || record->m_backgroundColor != -1) {
    DisplayGameError(GERR_GUILDEMBLEM_COLORSPRESENT);
    return;
  }
  // Rank 0 is the guild master.
  if (player->m_playerData[PLAYER_GUILDRANK] != 0) {
    DisplayGameError(GERR_GUILDEMBLEM_NOTGUILDMASTER);
    return;
  }
  // Coinage is read only for the active player; anyone else counts as having 0.
  uint32_t money = player->IsActivePlayer() ? player->m_playerData[PLAYER_FIELD_COINAGE] : 0;
  if (money < GuildTabardCreationCost()) {
    DisplayGameError(GERR_NOT_ENOUGH_MONEY);
    return;
  }
  CDataStore request;
  request.Put32(uint32_t(MSG_SAVE_GUILD_EMBLEM)).Put64(vendorGuid);
  for (int32_t value : {emblemStyle, emblemColor, borderStyle, borderColor, backgroundColor}) request.Put32(value);
  request.Finalize();
  ClientServices_SendMessage(&request);
}

// buffer must already hold a terminated string, since the name is appended to it, and chars is its
// full size. On false it is left untouched, line break included, so a caller may use it as it
// stands.
bool PlayerAppendGuildName(const CGPlayer_C* player, char* buffer, uint32_t chars, bool newLine) {
  uint32_t guildId = player->m_playerData[PLAYER_GUILDID];
  if (!guildId) return false;
  // One waiting request per player: a name text rebuilt again before the answer
  // replaces the earlier one.
  uint64_t guid = player->m_guid;
  g_guildCache.CancelCallback(int32_t(guildId), PlayerOnGuildRecord, uintptr_t(guid));
  const GuildStats_C* record = g_guildCache.GetRecord(int32_t(guildId), &guid, PlayerOnGuildRecord, uintptr_t(guid));
  if (!record) return false;
  if (newLine) SStrAppend(buffer, "\n", chars);
  SStrAppend(buffer, "<", chars);
  SStrAppend(buffer, record->m_name, chars);
  SStrAppend(buffer, ">", chars);
  return true;
}
