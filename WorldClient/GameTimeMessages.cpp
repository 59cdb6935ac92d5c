// The clock's part in the world session: the five server messages about time and
// speed, the idle tick, the change callbacks and the console lines.
#include <cstdint>

#include "Base/CDataStore.h"
#include "ClientServices/ClientServices.h"
#include "ConsoleOutput.h"
#include "DayNight.h"
#include "GameTime.h"
#include "Map.h"
#include "Net/Opcodes.h"
#include "SErr.h"
#include "SStr.h"
#include "World.h"

namespace {

// Null marks a free slot. Callbacks run in slot order, which need not be the order of
// registration, because a freed slot is filled again first.
GAMETIMECHANGECALLBACK s_changeCallbacks[MAX_GAMETIMECHANGECALLBACKS];

// True when the handler read its message exactly; otherwise the console says so and
// nothing of the message may be applied.
bool ReadExactly(NETMESSAGE msgId, CDataStore* msg) {
  if (msg->IsRead()) return true;
  ConsoleWriteFormatColor("Malformed message recieved: Id = %d, Len = %d, Read = %d\n", DEFAULT_COLOR, int32_t(msgId),
                          int32_t(msg->m_size), int32_t(msg->m_read));
  return false;
}

// The second number is the speed as received, before SetSpeed clamps it: a received 100 is shown
// as 100 while the clock runs at 60.
void ShowSpeedChange(float previous, float received) {
  char line[256];
  SStrPrintf(line, sizeof(line), "Gamespeed set from %.03f to %.03f", double(previous), double(received));
  ConsoleWrite(line, DEFAULT_COLOR);
}

// The clock must be set first, because GameTimeOnTimeChanged reads the time back from g_gameTime.
// What it announces is therefore the clock's time with the offsets applied, not the bare word.
void SetFromWord(uint32_t word) {
  KelTime t;
  UnpackKelTime(word, &t);
  g_gameTime.SetTime(t);
  GameTimeOnTimeChanged();
}

int32_t OnLoginSetTimeSpeed(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  uint32_t word = 0;
  float speed = 0.0f;
  msg->Get32(word).GetFloat(speed);
  if (!ReadExactly(msgId, msg)) return 0;
  SetFromWord(word);
  // SetSpeed runs while the arguments are evaluated and returns the speed it replaced, so the
  // clock has already changed when the line is printed.
  ShowSpeedChange(g_gameTime.SetSpeed(speed), speed);
  return 1;
}

int32_t OnGameTimeUpdate(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  uint32_t word = 0;
  msg->Get32(word);
  if (!ReadExactly(msgId, msg)) return 0;
  KelTime t;
  UnpackKelTime(word, &t);
  // This handler does not call GameTimeOnTimeChanged, so a routine update prints no "Time set to"
  // line from here.
  g_gameTime.SyncTime(t);
  return 1;
}

int32_t OnGameTimeSet(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  uint32_t word = 0;
  msg->Get32(word);
  if (!ReadExactly(msgId, msg)) return 0;
  SetFromWord(word);
  return 1;
}

int32_t OnGameSpeedSet(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  float speed = 0.0f;
  msg->GetFloat(speed);
  if (!ReadExactly(msgId, msg)) return 0;
  ShowSpeedChange(g_gameTime.SetSpeed(speed), speed);
  return 1;
}

// Reports the server's word as it came, without the clock's offsets, and leaves the clock alone.
int32_t OnServerTime(void*, NETMESSAGE msgId, uint32_t, CDataStore* msg) {
  uint32_t word = 0;
  msg->Get32(word);
  if (!ReadExactly(msgId, msg)) return 0;
  char text[128];
  char line[256];
  SStrPrintf(line, sizeof(line), "Server game time is %s", KelTimeFormatPacked(word, text, sizeof(text)));
  ConsoleWrite(line, DEFAULT_COLOR);
  return 1;
}

struct HANDLER {
  NETMESSAGE msgId;
  MESSAGE_HANDLER handler;
};
// Both GameTimeInitialize and GameTimeShutdown walk this table, so a message added here is
// registered and cleared alike.
const HANDLER kHandlers[] = {
    {SMSG_GAMESPEED_SET, OnGameSpeedSet},     {SMSG_LOGIN_SETTIMESPEED, OnLoginSetTimeSpeed},
    {SMSG_GAMETIME_UPDATE, OnGameTimeUpdate}, {SMSG_SERVERTIME, OnServerTime},
    {SMSG_GAMETIME_SET, OnGameTimeSet},
};

}  // namespace

void GameTimeInitialize() {
  for (const HANDLER& h : kHandlers) ClientServices_SetMessageHandler(h.msgId, h.handler, nullptr);
  // Change callbacks must be added after this call, since earlier ones are dropped.
  for (GAMETIMECHANGECALLBACK& slot : s_changeCallbacks) slot = nullptr;
}

void GameTimeShutdown() {
  for (const HANDLER& h : kHandlers) ClientServices_ClearMessageHandler(h.msgId);
  g_gameTime.ClearCallbacks();
}

int32_t GameTimeUpdate(const float* seconds) {
  BRASK_VALIDATE(seconds, "data");
  g_gameTime.Tick(*seconds);
  return 1;
}

void GameTimeSetChangeCallback(bool add, GAMETIMECHANGECALLBACK callback) {
  for (GAMETIMECHANGECALLBACK& slot : s_changeCallbacks) {
    // Adding skips taken slots; removing skips slots that hold something else. One slot is changed
    // per call, so a callback added twice needs two removals, and removing one that is not there
    // does nothing.
    if (add ? slot != nullptr : slot != callback) continue;
    slot = add ? callback : nullptr;
    return;
  }
  if (add) BRASK_VALIDATE(false, "!\"Warning, not enough free callback slots, add to MAX_GAMETIMECHANGECALLBACKS!\"");
}

// The day/night state is filled in before the light is recomputed and the callbacks run, so both
// work with the new time.
void GameTimeOnTimeChanged() {
  const KelTime& now = g_gameTime.m_time;
  DNState* state = DayNightGetState();
  state->minuteOfDay = now.GetMinuteOfDay();
  state->dayFraction = g_gameTime.GetDayFraction();
  state->dayNumber = float(now.GetDayNumber());
  // The light is the map's: without one loaded (and its sky set up) there is none to recompute.
  if (CMap::s_bActive) CWorld::UpdateDayNight(1, nullptr);
  for (GAMETIMECHANGECALLBACK slot : s_changeCallbacks)
    if (slot) slot(now.hour, now.minute);
  char text[128];
  char line[256];
  SStrPrintf(line, sizeof(line), "Time set to %s", now.Format(text, sizeof(text)));
  ConsoleWrite(line, DEFAULT_COLOR);
}

int32_t GameTimeGetMinutes() { return g_gameTime.m_time.GetMinuteOfDay(); }
