// The shell's world messages. Everything here is server data: a message that does
// not read as its layout is reported on the console and dropped.
#include <cstdio>

#include "Base/CDataStore.h"
#include "Base/Steps.h"
#include "ClientServices/ClientServices.h"
#include "ClientWorld.h"
#include "ClientWorldInternal.h"
#include "ConsoleOutput.h"
#include "DBClient.h"
#include "FrameScriptEvents.h"
#include "GameUI.h"
#include "LoadingScreen.h"
#include "Movement.h"
#include "SStr.h"
#include "ScriptEvents.h"
#include "Services/SysMsg/SysMsg.h"
#include "Tooltip.h"

namespace {

#define RADIANS_TO_DEGREES 57.29578f
// One record is the 4-byte id and three 64-byte text fields: 4 + 3 * 64 = 196.
#define DBLOOKUP_RECORD 196u
#define DBLOOKUP_FIELD 64u
#define SYSMSG_MOVEMENT SYSMSG_CAT_MOVEMENT

// A verify message that names this map changes nothing; the other place values hold where a
// pending transfer will go.
uint32_t s_currentMap = 0;
uint32_t s_newMap = 0;
float s_newPosition[3] = {};
float s_newFacing = 0.0f;
const char* s_newMapDirectory = nullptr;
// The two flags are the state only while the movement globals do not exist; otherwise each toggle
// overwrites them with what the log reports.
bool s_moveLogging = false;
bool s_fallLogging = false;

// Each id here needs its case in ClientWorldMessage, which returns 0 for an id it does not know.
const NETMESSAGE s_handled[] = {
    SMSG_QUERY_OBJECT_POSITION, SMSG_QUERY_OBJECT_ROTATION,   SMSG_DEBUG_AISTATE,    SMSG_DBLOOKUP,
    MSG_MOVE_TOGGLE_LOGGING,    MSG_MOVE_TOGGLE_FALL_LOGGING, SMSG_NEW_WORLD,        SMSG_NOTIFICATION,
    SMSG_PLAYED_TIME,           SMSG_TRANSFER_PENDING,        SMSG_TRANSFER_ABORTED, SMSG_LOGIN_VERIFY_WORLD,
};

// Leave removes these, in this order: the shell's own and the chat messages of the world.
const NETMESSAGE s_removed[] = {
    SMSG_QUERY_OBJECT_POSITION,
    SMSG_QUERY_OBJECT_ROTATION,
    SMSG_MESSAGECHAT,
    SMSG_TEXT_EMOTE,
    SMSG_DEBUG_AISTATE,
    SMSG_DBLOOKUP,
    MSG_MOVE_TOGGLE_LOGGING,
    MSG_MOVE_TOGGLE_FALL_LOGGING,
    SMSG_NEW_WORLD,
    SMSG_NOTIFICATION,
    SMSG_PLAYED_TIME,
    SMSG_TRANSFER_PENDING,
    SMSG_TRANSFER_ABORTED,
    SMSG_CHANNEL_NOTIFY,
    SMSG_CHANNEL_LIST,
    SMSG_LOGIN_VERIFY_WORLD,
};

// For messages of fixed layout. Those with strings or optional parts compare m_read with m_size
// instead: a read past the end leaves m_read greater than m_size.
bool ReadWhole(CDataStore* msg) { return msg->IsRead(); }

// A message that does not read as its layout: reported, the rest skipped.
void Drop(CDataStore* msg, const char* what) {
  ConsoleWriteFormatColor("Bad %s", ERROR_COLOR, what);
  // Nothing of a bad message is left unread for whoever looks at the store next.
  msg->m_read = msg->m_size;
}

void Step(const char* name) { StepReport(name); }

int32_t TransferTimer(const EVENT_DATA_TIMER* data, uintptr_t param) { return ClientFinishWorldTransfer(param); }

int32_t OnPosition(CDataStore* msg) {
  float v[4] = {};
  msg->GetFloat(v[0]).GetFloat(v[1]).GetFloat(v[2]).GetFloat(v[3]);
  // The comma expression reports the message and still returns 1, so a malformed message counts as
  // handled.
  if (!ReadWhole(msg)) return Drop(msg, "SMSG_QUERY_OBJECT_POSITION"), 1;
  ConsoleWriteFormat("%g, %g, %g, %g", v[0], v[1], v[2], v[3] * RADIANS_TO_DEGREES);
  return 1;
}

int32_t OnRotation(CDataStore* msg) {
  float facing = 0.0f, anchor = 0.0f;
  msg->GetFloat(facing).GetFloat(anchor);
  if (!ReadWhole(msg)) return Drop(msg, "SMSG_QUERY_OBJECT_ROTATION"), 1;
  ConsoleWriteFormat("facing: %g degrees, anchor: %g degrees", facing * RADIANS_TO_DEGREES,
                     anchor * RADIANS_TO_DEGREES);
  return 1;
}

int32_t OnAiState(CDataStore* msg) {
  uint64_t guid = 0;
  uint32_t count = 0;
  msg->Get64(guid).Get32(count);
  // Only an overrun is an error at this point, since the strings are still unread.
  if (msg->m_read > msg->m_size) return Drop(msg, "SMSG_DEBUG_AISTATE"), 1;
  // The lines go to the game tooltip while it awaits them for this GUID; the first
  // unreadable string ends the list.
  CGTooltip* tooltip = TooltipGetGameTooltip();
  // A zero GUID is ruled out first: m_debugGUID is 0 when the tooltip awaits nothing, and the two
  // zeros would otherwise match.
  bool awaited = tooltip && guid && tooltip->m_debugGUID == guid;
  char line[129];
  // The count comes from the server, so the overrun check in the loop, not the count, is what
  // bounds the work. The strings are read even when no tooltip awaits them.
  for (uint32_t i = 0; i < count; ++i) {
    msg->GetString(line, sizeof(line));
    if (msg->m_read > msg->m_size) break;
    if (awaited) tooltip->AddDefaultLine(line, nullptr, false);
  }
  msg->m_read = msg->m_size;
  if (!awaited) return 1;
  // Sized once, after the last line is in. Clearing the GUID then ends the wait, so a second reply
  // for the same object adds no lines.
  tooltip->CalculateSize();
  tooltip->m_debugGUID = 0;
  return 1;
}

int32_t OnDbLookup(CDataStore* msg) {
  uint32_t count = 0;
  msg->Get32(count);
  if (msg->m_read > msg->m_size) return Drop(msg, "SMSG_DBLOOKUP"), 1;
  if (count == 0) {
    ConsoleWrite("No results", DEFAULT_COLOR);
    return 1;
  }
  uint64_t remaining = msg->m_size - msg->m_read;
  // Dividing the bytes left avoids a product that could overflow: with 392 bytes left a count of 2
  // passes and 3 is dropped. It also keeps the multiplication in the next read within the bytes
  // left.
  if (uint64_t{count} > remaining / DBLOOKUP_RECORD) return Drop(msg, "SMSG_DBLOOKUP"), 1;
  void* records = nullptr;
  msg->GetDataInSitu(records, count * DBLOOKUP_RECORD);
  // The records are read in place in the message's own buffer, so this pointer must not be kept
  // after the handler returns.
  const uint8_t* record = static_cast<const uint8_t*>(records);
  for (uint32_t i = 0; record && i < count; ++i, record += DBLOOKUP_RECORD) {
    // The id is put together byte by byte, lowest first, so neither the record's alignment nor the
    // machine's byte order matters: D0 09 00 00 gives 2512.
    uint32_t id =
        uint32_t(record[0]) | uint32_t(record[1]) << 8 | uint32_t(record[2]) << 16 | uint32_t(record[3]) << 24;
    // The fields need not end inside themselves: each is printed bounded.
    const char* field = reinterpret_cast<const char*>(record + 4);
    char line[1024];
    // The precision of 63 stops each field inside its 64 bytes even without a terminator. The id
    // is padded to four digits, so 7 prints as [0007], and the whole line fits the buffer easily.
    SStrPrintf(line, sizeof(line), "[%.04d] \"%.63s\" \"%.63s\" %.63s", int32_t(id), field, field + DBLOOKUP_FIELD,
               field + 2 * DBLOOKUP_FIELD);
    ConsoleWrite(line, DEFAULT_COLOR);
    fprintf(stderr, "%s\n", line);
  }
  return 1;
}

int32_t OnToggleLogging(bool fall) {
  // A reference, so the one body below updates whichever of the two flags the message is about.
  bool& on = fall ? s_fallLogging : s_moveLogging;
  // In the world the logs themselves say whether they are open.
  on = MovementGlobalsExist() ? (fall ? MovementToggleFallLog() : MovementToggleLog()) : !on;
  Step(fall ? "MovementToggleFallLogging" : "MovementToggleLogging");
  const char* text = fall ? (on ? "MOVEMENT|Movement fall logging started" : "MOVEMENT|Movement fall logging stopped")
                          : (on ? "MOVEMENT|Movement logging started" : "MOVEMENT|Movement logging stopped");
  SysMsgAdd(text, 0, SYSMSG_MOVEMENT);
  return 1;
}

// Keeps a new world's place; false (nothing kept) when the map is unknown.
bool TakeNewWorld(uint32_t mapId, const float position[3], float facing) {
  // The lookup comes before anything is stored, so an unknown map leaves the place of the previous
  // transfer message as it was.
  const MapRec* map = g_mapDB.GetRecord(int32_t(mapId));
  if (!map) return false;
  ClientWorldSetNewPlace(mapId, position, facing);
  s_newMapDirectory = map->m_col1;
  return true;
}

int32_t OnNewWorld(CDataStore* msg, bool verify) {
  uint32_t mapId = 0;
  float position[3] = {}, facing = 0.0f;
  msg->Get32(mapId).GetFloat(position[0]).GetFloat(position[1]).GetFloat(position[2]).GetFloat(facing);
  const char* name = verify ? "SMSG_LOGIN_VERIFY_WORLD" : "SMSG_NEW_WORLD";
  if (!ReadWhole(msg)) return Drop(msg, verify ? name : "SMSG_NEW_WORLD\n"), 1;
  // The player is already on the map the server confirms, so no place is kept and no transfer
  // starts. SMSG_NEW_WORLD has no such shortcut: it transfers even to the current map.
  if (verify && mapId == s_currentMap) return 1;
  if (!TakeNewWorld(mapId, position, facing)) {
    ConsoleWriteFormatColor("Bad %s zoneID\n", ERROR_COLOR, name);
    return 0;
  }
  // Between messages, never inside the drain: the object manager is replaced there.
  ClientWorldAddTimer(0, TransferTimer, verify ? 0 : 1);
  return 1;
}

// Holds 256 characters and the terminator.
int32_t OnNotification(CDataStore* msg) {
  char text[257];
  msg->GetString(text, sizeof(text));
  if (msg->m_read > msg->m_size) return Drop(msg, "SMSG_NOTIFICATION"), 1;
  ConsoleWriteFormatColor("Notification received: %s", ERROR_COLOR, text);
  return 1;
}

// Both times are in seconds: 90061 prints as 1d 1h 1m 1s. One buffer serves both, so the total
// must be printed before the level time is formatted.
int32_t OnPlayedTime(CDataStore* msg) {
  uint32_t total = 0, level = 0;
  msg->Get32(total).Get32(level);
  if (!ReadWhole(msg)) return Drop(msg, "SMSG_PLAYED_TIME"), 1;
  char text[64];
  ConsoleWrite("Time played:", DEFAULT_COLOR);
  FormatDuration(text, sizeof(text), total);
  ConsoleWriteFormat("Total: %s", text);
  FormatDuration(text, sizeof(text), level);
  ConsoleWriteFormat("Level: %s", text);
  // Handled only in the world, where the game interface has installed its events.
  FrameScript_SignalEventArgs(EVENT_TIME_PLAYED_MSG, "%d%d", int32_t(total), int32_t(level));
  return 1;
}

// Accepts two layouts: the map id alone (4 bytes), or the map id followed by a transport's entry
// and map (12 bytes).
int32_t OnTransferPending(CDataStore* msg) {
  uint32_t mapId = 0, entry = 0, transportMap = 0;
  msg->Get32(mapId);
  if (msg->m_read > msg->m_size) return Drop(msg, "SMSG_TRANSFER_PENDING"), 1;
  if (msg->m_read < msg->m_size) msg->Get32(entry).Get32(transportMap);
  // Catches a partial second layout: 8 bytes pass the first check, then run out at transportMap.
  // Both checks come before the interface or the loading screen is touched.
  if (msg->m_read > msg->m_size) return Drop(msg, "SMSG_TRANSFER_PENDING"), 1;
  Step("GameUIPrepareTransfer");
  GameUIPrepareTransfer();
  ConsoleWrite("World transfer pending...", DEFAULT_COLOR);
  // With the short layout entry is still 0, so the plain loading screen for the map is chosen. A
  // transport map of 0xFFFFFFFF chooses it too.
  if (entry != 0 && transportMap != 0xFFFFFFFFu) {
    Step("LoadingScreenEnableTransfer");
    LoadingScreenEnableTransfer(int32_t(entry), int32_t(transportMap), int32_t(mapId));
  } else {
    Step("LoadingScreenEnable");
    LoadingScreenEnable(int32_t(mapId));
  }
  return 1;
}

}  // namespace

void ClientWorldSetCurrentMap(uint32_t mapId) { s_currentMap = mapId; }

uint32_t ClientWorldCurrentMap() { return s_currentMap; }

// Copies the three floats, so the caller's array need not outlive the call. The current map is
// left alone; it has its own setter.
void ClientWorldSetNewPlace(uint32_t mapId, const float position[3], float facing) {
  s_newMap = mapId;
  for (int i = 0; i < 3; ++i) s_newPosition[i] = position[i];
  s_newFacing = facing;
}

uint32_t ClientWorldNewMap() { return s_newMap; }

// Both pointers are written without a check, so neither may be null, and position needs room for
// three floats.
void ClientWorldNewPosition(float position[3], float* facing) {
  for (int i = 0; i < 3; ++i) position[i] = s_newPosition[i];
  *facing = s_newFacing;
}

// Returns 0 for an id outside the switch. The toggle and abort messages are acted on without
// reading their body, and param and time are not used.
int32_t ClientWorldMessage(void* param, NETMESSAGE msgId, uint32_t time, CDataStore* msg) {
  switch (msgId) {
    case SMSG_QUERY_OBJECT_POSITION: return OnPosition(msg);
    case SMSG_QUERY_OBJECT_ROTATION: return OnRotation(msg);
    case SMSG_DEBUG_AISTATE: return OnAiState(msg);
    case SMSG_DBLOOKUP: return OnDbLookup(msg);
    case MSG_MOVE_TOGGLE_LOGGING: return OnToggleLogging(false);
    case MSG_MOVE_TOGGLE_FALL_LOGGING: return OnToggleLogging(true);
    case SMSG_NEW_WORLD: return OnNewWorld(msg, false);
    case SMSG_NOTIFICATION: return OnNotification(msg);
    case SMSG_PLAYED_TIME: return OnPlayedTime(msg);
    case SMSG_TRANSFER_PENDING: return OnTransferPending(msg);
    case SMSG_TRANSFER_ABORTED:
      ConsoleWrite("World transfer aborted...", DEFAULT_COLOR);
      Step("LoadingScreenDisable");
      LoadingScreenDisable();
      return 1;
    case SMSG_LOGIN_VERIFY_WORLD: return OnNewWorld(msg, true);
    default: return 0;
  }
}

void ClientWorldRegisterHandlers() {
  for (NETMESSAGE id : s_handled) ClientServices_SetMessageHandler(id, ClientWorldMessage, nullptr);
}

// Clears four ids that ClientWorldRegisterHandlers does not set: chat, text emote, channel notify
// and channel list. Registering the shell's handlers again therefore does not bring those back.
void ClientWorldUnregisterHandlers() {
  for (NETMESSAGE id : s_removed) ClientServices_ClearMessageHandler(id);
}
