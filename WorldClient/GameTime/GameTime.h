// The game clock: the world's date and time of day, set by the world server and run
// on between its messages at the speed it sets (game minutes per real second), with
// callbacks for given minutes of the day. One clock, g_gameTime, lives for the whole
// program; its time, speed and offsets survive leaving the world.
//
// Threads: main thread only (the handlers from the network drain, the tick from the
// idle event, readers from the paint event).
#pragma once

#include <cstdint>

#include "BTPLHash.h"
#include "BTPLList.h"
#include "Base/Base.h"
#include "KelTime.h"

class GameTime;

DECLARE_ENGINE_HANDLE(HGAMETIMECALLBACK);

typedef void (*GAMETIMECALLBACK)(GameTime* clock, uint32_t user);
typedef void (*GAMETIMECHANGECALLBACK)(int32_t hour, int32_t minute);

#define MAX_GAMETIMECHANGECALLBACKS 4

// One per-minute callback; its destructor unlinks it from its minute's list.
struct GAMETIMECBSTRUCT : public TSLinkedNode<GAMETIMECBSTRUCT>, public CHandleObject {
  uint32_t user = 0;
  GAMETIMECALLBACK callback = nullptr;
  ~GAMETIMECBSTRUCT() override { m_link.Unlink(); }
};

// The callbacks of one minute of the day (the hash value is the minute itself).
struct TIMESTAMPSTRUCT : public TSHashObject<TIMESTAMPSTRUCT, HASHKEY_NONE> {
  TSList<GAMETIMECBSTRUCT> callbacks;
};

class GameTime {
public:
  GameTime();
  GameTime(const GameTime&) = delete;
  GameTime& operator=(const GameTime&) = delete;

  // Runs on by speed x seconds, absorbing held minutes first.
  void Tick(float seconds);
  void AdvanceMinute();
  // Jumps to t (with the offsets); t's minute fires its callbacks.
  void SetTime(const KelTime& t);
  // Follows the server without running backwards: at most 12 hours forwards steps
  // through every minute, anything behind is held.
  void SyncTime(const KelTime& t);
  // Clamped to 1/60..60 (NaN: 1/60); returns the previous speed.
  float SetSpeed(float speed);
  float GetSpeed() const { return m_speed; }
  // 0..1, running on smoothly between minute steps.
  float GetDayFraction() const;
  void SetOffsets(int32_t minutes, int32_t days, bool reapply);
  void SetFromLocalClock(bool set);

  // Null (and nothing registered) when the time's hour or minute is "any".
  HGAMETIMECALLBACK RegisterCallback(const KelTime& time, GAMETIMECALLBACK callback, uint32_t user);
  void UnregisterCallback(HGAMETIMECALLBACK handle);
  // Destroys every per-minute callback; handles obtained before become invalid.
  void ClearCallbacks();
  void FireCallbacks(int32_t minuteOfDay);

  KelTime m_time;
  int32_t m_minuteOffset = 0;
  int32_t m_dayOffset = 0;
  float m_speed;
  float m_gameMinutesThisTick = 0.0f;
  uint32_t m_heldMinutes = 0;
  uint32_t m_lastStepTick;
  float m_lastStepMinute = 0.0f;
  TSHashTable<TIMESTAMPSTRUCT, HASHKEY_NONE> m_callbacks;

private:
  void ApplyOffsets(KelTime* t) const;
};

extern GameTime g_gameTime;

// Entering and leaving the world: the five time messages' handlers, the change slots
// emptied on entry, the per-minute callbacks cleared on leaving.
void GameTimeInitialize();
void GameTimeShutdown();
// The idle turn's tick with the real seconds since the last one; returns 1.
int32_t GameTimeUpdate(const float* seconds);
// add: into the first empty slot (fatal when none is); otherwise empties its slot.
void GameTimeSetChangeCallback(bool add, GAMETIMECHANGECALLBACK callback);
// After the server set the time: the day/night state and light, the change
// callbacks and the console line "Time set to ...".
void GameTimeOnTimeChanged();
// The clock's minute of the day (0..1439), for the sound layer.
int32_t GameTimeGetMinutes();
