// Activity tracking: divides the main thread's time among a fixed set of
// activities for the performance display.
//
// Code brackets work with ActivityPush(id) / ActivityPop(id). The time between two
// stamps goes to the activity on top of the stack, so nested work is charged to the
// inner activity and time outside every bracket to ACTIVITY_OTHER (at the next
// push). Per activity the module keeps microseconds and completed brackets of the
// current period, which ActivityResetPeriod restarts. Times come from the program's
// microsecond clock (SClock).
//
// Threads: main thread only; no lock. Misuse (ids out of range, pushing
// ACTIVITY_OTHER, nesting deeper than MAX_STACK_DEPTH, a pop that does not match the
// top) is fatal.
#pragma once

#include <cstdint>

enum ACTIVITY : int32_t {
  ACTIVITY_ANIMATE = 0,
  ACTIVITY_ANIMATION_EVENT_HANDLERS = 1,
  ACTIVITY_ANIMATION_DONE_HANDLERS = 2,
  ACTIVITY_EVENT_3 = 3,  // 3, 5 and 6: other event dispatch, shown together as "Events"
  ACTIVITY_EVENT_IDLE = 4,
  ACTIVITY_EVENT_5 = 5,
  ACTIVITY_EVENT_6 = 6,
  ACTIVITY_EVENT_NET = 7,
  ACTIVITY_EVENT_PAINT = 8,
  ACTIVITY_EVENT_POLL = 9,
  ACTIVITY_FRAME_MANAGER = 10,
  ACTIVITY_OBJECT_MANAGER = 11,
  ACTIVITY_LIGHTING = 12,
  ACTIVITY_MODEL = 13,
  ACTIVITY_PARTICLE = 14,
  ACTIVITY_RENDER = 15,
  ACTIVITY_SOUND = 16,
  ACTIVITY_WORLD = 17,
  ACTIVITY_ANIM_SOUNDS = 18,
  ACTIVITY_MODEL_LOAD = 19,
  ACTIVITY_TEXTURE_LOAD = 20,
  ACTIVITY_WORLD_LOAD = 21,
  ACTIVITY_MIDI_LOAD = 22,
  ACTIVITY_FOOTPRINTS = 23,
  ACTIVITY_SPELLS = 24,
  ACTIVITY_PERF_DISPLAY = 25,
  ACTIVITY_CUSTOM0 = 26,
  ACTIVITY_CUSTOM1 = 27,
  ACTIVITY_CUSTOM2 = 28,
  ACTIVITY_CUSTOM3 = 29,
  ACTIVITY_OTHER = 30,  // charged while no bracket is open; never pushed
  ACTIVITIES = 31,
};

#define MAX_STACK_DEPTH 100

// Enters an activity (charging the time so far to the one it interrupts).
void ActivityPush(ACTIVITY activity);
// Leaves the activity on top of the stack, which must be activity.
void ActivityPop(ACTIVITY activity);
// Charges the time since the last stamp to the top activity; nothing when the stack
// is empty (the stamp stays, so that time goes to ACTIVITY_OTHER at the next push).
void ActivityCharge();
// Sets the last stamp to now without charging.
void ActivityMark();

// The readers of the performance display; one signature so that they fit one table.
// Time in the current period, in milliseconds.
float ActivityGetMilliseconds(ACTIVITY activity);
// Time as a percentage of the period. The period's length is fixed by the first
// query after ActivityResetPeriod; 0 before any period started.
float ActivityGetPercent(ACTIVITY activity);
// Completed brackets in the current period.
float ActivityGetRuns(ACTIVITY activity);

// Clears every activity's time and runs and starts a new period now.
void ActivityResetPeriod();
